// The control operations: the message each sends, how it packs its
// arguments, what it makes of the reply; the scroll bar's position steps.
#include <string>

#include "controlsupport.h"
#include "library/controls/controlmsgs.h"

using namespace controltest;

namespace {

constexpr unsigned short kId = 31;

class OperationTest : public ControlTest {
protected:
    // A wrapper of a fresh control of the test's class, with the spy in front.
    template <class Control>
    std::unique_ptr<Control> Wrap() {
        EXPECT_NE(MakeControl(kId), 0u);
        auto control = std::make_unique<Control>(owner, kId);
        SpyOn(*control);
        return control;
    }
    static void Reply(ULONG msg, uintptr_t reply) { controltest::Spy().replies[msg] = reply; }
    // The one message msg sent, as (mp1, mp2).
    static std::pair<uintptr_t, uintptr_t> Only(ULONG msg) {
        std::vector<Sent> found = SentOf(msg);
        EXPECT_EQ(found.size(), 1u) << msg;
        return found.empty() ? std::pair<uintptr_t, uintptr_t>{~0u, ~0u}
                             : std::pair<uintptr_t, uintptr_t>{found[0].mp1, found[0].mp2};
    }
    using Params = std::pair<uintptr_t, uintptr_t>;
};

TEST_F(OperationTest, ButtonMessagesAndReplies) {
    auto button = Wrap<wPushButton>();
    Reply(BM_CLICK, 1);
    Reply(BM_QUERYHILITE, 1);
    EXPECT_EQ(button->Click(), 1);
    EXPECT_EQ(button->GetHilite(), 1);
    button->SetHilite(1);
    button->SetDefault(0x10001);
    EXPECT_EQ(Only(BM_CLICK), Params(0, 0));
    EXPECT_EQ(Only(BM_SETHILITE), Params(1, 0));
    EXPECT_EQ(Only(BM_SETDEFAULT), Params(1, 0));

    auto box = std::make_unique<wCheckBox>(owner, kId);
    Reply(BM_QUERYCHECK, 2);
    EXPECT_EQ(box->CheckState(), 2);
    box->SetCheck(-1);
    EXPECT_EQ(Only(BM_SETCHECK), Params(0xFFFF, 0));

    wRadioButton radio(owner, kId);
    Reply(BM_QUERYCHECKINDEX, 3);
    EXPECT_EQ(radio.GetIndex(), 3);
    EXPECT_EQ(radio.IsClicked(), 2);
}

TEST_F(OperationTest, EntrySelectionIsInclusive) {
    auto entry = Wrap<wEntry>();
    Reply(EM_QUERYSEL, Pair(2, 5));
    wRange selection = entry->GetSelection();
    EXPECT_EQ(selection.lower, 2);
    EXPECT_EQ(selection.upper, 4);
    entry->SetSelection(wRange(2, 4));
    EXPECT_EQ(Only(EM_SETSEL), Params(Pair(2, 5), 0));
}

TEST_F(OperationTest, EntrySelectedText) {
    struct Case {
        uintptr_t reply;
        const char* text;
    };
    const Case cases[] = {
        {Pair(2, 5), "cde"}, {Pair(0, 7), "abcdefg"}, {Pair(3, 3), ""},
        {Pair(0, 0), ""},    {Pair(5, 2), ""},        {Pair(5, 40), "fg"},
    };
    auto entry = Wrap<wEntry>();
    entry->SetText("abcdefg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Reply(EM_QUERYSEL, c.reply);
        EXPECT_EQ(std::string(entry->GetSelectedText()), c.text);
    }
}

TEST_F(OperationTest, EntryEditingMessages) {
    auto entry = Wrap<wEntry>();
    EXPECT_EQ(entry->GetMaxLength(), 0);
    entry->SetMaxLength(-3);
    EXPECT_EQ(entry->GetMaxLength(), -3);
    EXPECT_EQ(Only(EM_SETTEXTLIMIT), Params(0xFFFD, 0));
    Reply(EM_QUERYCHANGED, 1);
    Reply(EM_QUERYFIRSTCHAR, 4);
    EXPECT_EQ(entry->IsModified(), 1);
    EXPECT_EQ(entry->GetFirstChar(), 4);
    entry->SetFirstChar(9);
    entry->SetInsertMode(0x12345);
    entry->CutSelection();
    entry->CopySelection();
    entry->ClearSelection();
    entry->PasteSelection();
    EXPECT_EQ(Only(EM_SETFIRSTCHAR), Params(9, 0));
    EXPECT_EQ(Only(EM_SETINSERTMODE), Params(0x12345, 0));
    for (ULONG msg : {EM_CUT, EM_COPY, EM_CLEAR, EM_PASTE}) EXPECT_EQ(Only(msg), Params(0, 0));
}

TEST_F(OperationTest, ScrollBarRangeAndThumb) {
    auto bar = Wrap<wScrollBar>();
    EXPECT_EQ(bar->GetRange().lower, 0);
    EXPECT_EQ(bar->GetRange().upper, 100);
    Reply(SBM_QUERYPOS, 17);
    EXPECT_EQ(bar->GetThumbPosition(), 17);
    bar->SetRange(wRange(10, 300));
    EXPECT_EQ(Only(SBM_SETSCROLLBAR), Params(17, Pair(10, 300)));
    EXPECT_EQ(bar->GetRange().upper, 300);
    bar->SetThumbPosition(40);
    EXPECT_EQ(Only(SBM_SETPOS), Params(40, 0));
    bar->SetThumbSize(3, 9);
    EXPECT_EQ(Only(SBM_SETTHUMBSIZE), Params(Pair(3, 9), 0));
}

TEST_F(OperationTest, ScrollBarThumbSizeWaitsForBothCounts) {
    auto bar = Wrap<wScrollBar>();
    bar->SetVisible(10);
    EXPECT_TRUE(SentOf(SBM_SETTHUMBSIZE).empty());
    bar->SetTotalItems(100);
    EXPECT_EQ(Only(SBM_SETTHUMBSIZE), Params(Pair(10, 100), 0));
}

TEST_F(OperationTest, ScrollBarCalcPosition) {
    struct Case {
        const char* what;
        uint16_t current;
        short line, page;
        unsigned short command, slider;
        unsigned short position;
        short delta;
    };
    const Case cases[] = {
        {"page down held at the end", 95, 1, 10, 4, 0, 100, 5},
        {"page up held at the start", 3, 1, 10, 3, 0, 0, -3},
        {"page down", 50, 1, 10, 4, 0, 60, 10},
        {"page of 0 steps by 1", 50, 1, 0, 4, 0, 51, 1},
        {"page up of 0 steps by 1", 50, 1, 0, 3, 0, 49, -1},
        {"line up", 50, 2, 10, 1, 0, 48, -2},
        {"line down", 50, 2, 10, 2, 0, 52, 2},
        {"line down at the end", 100, 2, 10, 2, 0, 100, 0},
        {"slider track", 10, 1, 1, 5, 40, 40, 30},
        {"slider track beyond the range", 10, 1, 1, 5, 400, 100, 90},
        {"slider position", 10, 1, 1, 6, 40, 10, 0},
        {"end scroll", 10, 1, 1, 7, 40, 10, 0},
    };
    auto bar = Wrap<wScrollBar>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reply(SBM_QUERYPOS, c.current);
        bar->SetLineIncrement(c.line);
        bar->SetPageIncrement(c.page);
        short delta = 99;
        EXPECT_EQ(bar->CalcPosition(c.command, c.slider, &delta), c.position);
        EXPECT_EQ(delta, c.delta);
        EXPECT_EQ(bar->CalcPosition(c.command, c.slider, nullptr), c.position);
    }
    EXPECT_TRUE(SentOf(SBM_SETPOS).empty());
}

// The button data a WM_SETWINDOWPARAMS carried, read while it was handled.
struct Image {
    ULONG status = 0, cbCtlData = 0;
    USHORT cb = 0, check = 0, hilite = 0;
    ULONG handle = 0;
};
Image seenImage;

void readImage(ULONG msg, void* mp1) {
    if (msg != WM_SETWINDOWPARAMS) return;
    auto* params = static_cast<const WNDPARAMS*>(mp1);
    auto* data = static_cast<const BTNCDATA*>(params->pCtlData);
    seenImage = {params->fsStatus,   params->cbCtlData,   data->cb,
                 data->fsCheckState, data->fsHiliteState, data->hImage};
}

TEST_F(OperationTest, PushButtonImageCarriesTheButtonState) {
    auto button = Wrap<wPushButton>();
    controltest::Spy().inspect = readImage;
    Reply(BM_QUERYCHECK, 1);
    Reply(BM_QUERYHILITE, 1);
    Reply(WM_SETWINDOWPARAMS, 1);
    seenImage = Image();
    EXPECT_EQ(button->_SetImage(0x1234), 1);
    EXPECT_EQ(seenImage.status, static_cast<ULONG>(WPM_CTLDATA));
    EXPECT_EQ(seenImage.cb, 10);
    EXPECT_EQ(seenImage.cbCtlData, 10u);
    EXPECT_EQ(seenImage.check, 1);
    EXPECT_EQ(seenImage.hilite, 1);
    EXPECT_EQ(seenImage.handle, 0x1234u);
}

TEST_F(OperationTest, PushButtonImageStyles) {
    struct Case {
        const char* what;
        bool bitmap;
        unsigned long withText, mini;
        ULONG style;
    };
    const Case cases[] = {
        {"icon", false, 0, 0, BS_ICON},
        {"icon with text", false, 1, 0, BS_ICON | BS_TEXT},
        {"mini icon", false, 0, 1, BS_MINIICON},
        {"bitmap", true, 0, 0, BS_BITMAP},
        {"bitmap with text", true, 1, 0, BS_BITMAP | BS_TEXT},
    };
    auto button = Wrap<wPushButton>();
    const ULONG images = BS_TEXT | BS_MINIICON | BS_BITMAP | BS_ICON;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Start from every image bit set, and a bit outside them.
        button->ChangeStyle(images | 0x100, 1);
        if (c.bitmap)
            button->SetImage(static_cast<wBitmap*>(nullptr), c.withText);
        else
            button->SetImage(static_cast<wIcon*>(nullptr), c.withText, c.mini);
        ULONG style = WinQueryWindowULong(button->GetWindowHandle(), QWL_STYLE);
        EXPECT_EQ(style & (images | 0x100), c.style | 0x100);
    }
}

}  // namespace
