// Colours and fonts of window objects as presentation parameters: on the
// window, on its direct child controls of one kind, and read back with the
// kinds of colour reading, inherited values included.
#include <os2/pmgpi.h>
#include <os2/tsrstr.h>

#include <cstring>
#include <string>

#include "winsupport.h"

using namespace wintest;

namespace {

class PresParamTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        for (wControlType type : {wCtlButton, wCtlEntryField}) UseControlClass(type);
        ASSERT_NE(Make(parent), 0u);
    }
    void TearDown() override {
        parent.DestroyWindow();
        WindowTest::TearDown();
    }

    // The standard control class of type, or a plain class of its atom
    // while the platform registers none.
    void UseControlClass(wControlType type) {
        PCSZ cls = Atom(type);
        CLASSINFO info{};
        if (!WinQueryClassInfo(hab, cls, &info)) {
            ASSERT_TRUE(WinRegisterClass(hab, cls, WinDefWindowProc, 0, 0));
        }
    }
    static PCSZ Atom(wControlType type) { return WC_ATOM(_wcNames[type] & 0xFFFF); }

    // A control of the kind type, child and owned window of owner.
    HWND Control(wControlType type, HWND owner) {
        return WinCreateWindow(owner, Atom(type), nullptr, WS_VISIBLE, 0, 0, 10, 10, owner,
                               HWND_TOP, 0, nullptr, nullptr);
    }

    // The window's own value of the parameter, or -1 without one.
    static long Own(HWND hwnd, ULONG id) {
        ULONG value = 0;
        if (!WinQueryPresParam(hwnd, id, 0, nullptr, sizeof value, &value, QPF_NOINHERIT))
            return -1;
        return static_cast<long>(value);
    }
    static std::string OwnFont(HWND hwnd) {
        char text[64] = "";
        if (!WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, nullptr, sizeof text, text, QPF_NOINHERIT))
            return "(none)";
        return text;
    }
    static std::string FontText(wStdFont font) {
        char face[32] = "";
        short size = -1;
        StdFaceInfo(font, face, &size, nullptr);
        return std::to_string(size) + "." + face;
    }

    RecordingWindow parent;
};

TEST_F(PresParamTest, ChangeColorSetsTheRgbOrTheIndexParameter) {
    HWND hwnd = parent.GetWindowHandle();
    EXPECT_TRUE(parent.ChangeColor(wColorBackground, wColor(0x123456), 1));
    EXPECT_EQ(Own(hwnd, PP_BACKGROUNDCOLOR), 0x123456);
    EXPECT_EQ(Own(hwnd, PP_BACKGROUNDCOLORINDEX), -1);
    EXPECT_TRUE(parent.ChangeColor(wColorBorder, wColor(CLR_RED), 0));
    EXPECT_EQ(Own(hwnd, PP_BORDERCOLORINDEX), CLR_RED);
    EXPECT_EQ(Own(hwnd, PP_BORDERCOLOR), -1);
    EXPECT_TRUE(WinxChangePresColor(hwnd, PP_FOREGROUNDCOLOR, 0x0A0B0C, 7));
    EXPECT_EQ(Own(hwnd, PP_FOREGROUNDCOLOR), 0x0A0B0C);
}

TEST_F(PresParamTest, GetColorByKindOfReading) {
    RecordingWindow w;  // owned by parent, inheriting from it
    ASSERT_NE(Make(w, &parent), 0u);
    HWND hwnd = w.GetWindowHandle();
    ULONG rgb = 0x123456, index = CLR_RED, inherited = 0x00AA00;
    ASSERT_TRUE(WinSetPresParam(hwnd, PP_FOREGROUNDCOLOR, 4, &rgb));
    ASSERT_TRUE(WinSetPresParam(hwnd, PP_BACKGROUNDCOLORINDEX, 4, &index));
    ASSERT_TRUE(WinSetPresParam(hwnd, PP_HILITEFOREGROUNDCOLOR, 4, &rgb));
    ASSERT_TRUE(WinSetPresParam(hwnd, PP_HILITEFOREGROUNDCOLORINDEX, 4, &index));
    ASSERT_TRUE(WinSetPresParam(parent.GetWindowHandle(), PP_BORDERCOLOR, 4, &inherited));

    constexpr long kNone = -7;  // an output left alone
    constexpr uint32_t kUnset = 99;
    struct Case {
        wWindowColor attr;
        wColorAttrType type;
        long result;
        long colour;
        long found;
    };
    const Case cases[] = {
        // The RGB parameter alone.
        {wColorForeground, wColorAttrRGB, 1, 0x123456, wColorAttrRGB},
        {wColorForeground, wColorAttrPureRGB, 1, 0x123456, wColorAttrPureRGB},
        {wColorForeground, wColorAttrIndex, 0, kNone, kNone},
        {wColorForeground, wColorAttrAsFound, 1, 0x123456, wColorAttrRGB},
        // The index parameter alone: converted, or as it is.
        {wColorBackground, wColorAttrRGB, 1, 0xFF0000, wColorAttrRGB},
        {wColorBackground, wColorAttrPureRGB, 1, 0xFF0000, wColorAttrPureRGB},
        {wColorBackground, wColorAttrIndex, 1, CLR_RED, wColorAttrIndex},
        {wColorBackground, wColorAttrAsFound, 1, CLR_RED, wColorAttrIndex},
        // Both: the RGB parameter wins except for an index reading.
        {wColorHiliteForeground, wColorAttrRGB, 1, 0x123456, wColorAttrRGB},
        {wColorHiliteForeground, wColorAttrIndex, 1, CLR_RED, wColorAttrIndex},
        {wColorHiliteForeground, wColorAttrAsFound, 1, 0x123456, wColorAttrRGB},
        // Inherited from the owner.
        {wColorBorder, wColorAttrRGB, 1, 0x00AA00, wColorAttrRGB},
        {wColorBorder, wColorAttrAsFound, 1, 0x00AA00, wColorAttrRGB},
        {wColorBorder, wColorAttrIndex, 0, kNone, kNone},
        // Neither.
        {wColorDisabledBackground, wColorAttrRGB, 0, kNone, kNone},
        {wColorDisabledBackground, wColorAttrAsFound, 0, kNone, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.attr) + "/" + std::to_string(c.type));
        wColor colour(kNone);
        auto found = static_cast<wColorAttrType>(kUnset);
        EXPECT_EQ(w.GetColor(c.attr, c.type, &colour, &found), c.result);
        EXPECT_EQ(long(colour), c.colour);
        EXPECT_EQ(found == kUnset ? kNone : static_cast<long>(found), c.found);
        wColor alone(kNone);
        EXPECT_EQ(w.GetColor(c.attr, c.type, &alone, nullptr), c.result);
        EXPECT_EQ(long(alone), c.colour);
    }
}

TEST_F(PresParamTest, ChangeColorOnChildrenOfAKindOnly) {
    HWND hwnd = parent.GetWindowHandle();
    HWND first = Control(wCtlButton, hwnd), second = Control(wCtlButton, hwnd);
    HWND entry = Control(wCtlEntryField, hwnd);
    ASSERT_TRUE(first && second && entry);
    // A button inside the entry field is not a direct child.
    HWND nested = Control(wCtlButton, entry);
    ASSERT_NE(nested, 0u);

    EXPECT_EQ(parent.ChangeColor(wCtlButton, wColorForeground, wColor(0x123456), 1), 1);
    for (HWND button : {first, second}) EXPECT_EQ(Own(button, PP_FOREGROUNDCOLOR), 0x123456);
    EXPECT_EQ(Own(entry, PP_FOREGROUNDCOLOR), -1);
    EXPECT_EQ(Own(nested, PP_FOREGROUNDCOLOR), -1);
    EXPECT_EQ(Own(hwnd, PP_FOREGROUNDCOLOR), -1);

    EXPECT_EQ(parent.ChangeColor(wCtlEntryField, wColorBackground, wColor(CLR_BLUE), 0), 1);
    EXPECT_EQ(Own(entry, PP_BACKGROUNDCOLORINDEX), CLR_BLUE);
    EXPECT_EQ(Own(first, PP_BACKGROUNDCOLORINDEX), -1);

    EXPECT_EQ(parent.ChangeColor(wCtlListBox, wColorBackground, wColor(CLR_BLUE), 0), 0);
    EXPECT_EQ(parent.ChangeColor(static_cast<wControlType>(6), wColorForeground, wColor(1), 1), 0);
}

TEST_F(PresParamTest, ChangeFontWritesPointSizeAndFace) {
    HWND hwnd = parent.GetWindowHandle();
    ASSERT_EQ(FontText(wHelv10), "10.Helv");
    EXPECT_TRUE(parent.ChangeFont(wHelv10));
    EXPECT_EQ(OwnFont(hwnd), "10.Helv");
    // A font of any size gives the size 0.
    EXPECT_TRUE(WinxChangePresFont(hwnd, wSystemProportional));
    EXPECT_EQ(OwnFont(hwnd), "0.System Proportional");
}

TEST_F(PresParamTest, ChangeFontOnChildrenOfAKindOnly) {
    HWND hwnd = parent.GetWindowHandle();
    EXPECT_EQ(parent.ChangeFont(wCtlButton, wHelv10), 0);

    HWND entry = Control(wCtlEntryField, hwnd);
    ASSERT_NE(entry, 0u);
    EXPECT_EQ(parent.ChangeFont(wCtlButton, wHelv10), 0);
    EXPECT_EQ(OwnFont(entry), "(none)");

    HWND button = Control(wCtlButton, hwnd);
    ASSERT_NE(button, 0u);
    EXPECT_EQ(parent.ChangeFont(wCtlButton, wTmsRmn12), 1);
    EXPECT_EQ(OwnFont(button), FontText(wTmsRmn12));
    EXPECT_EQ(OwnFont(entry), "(none)");
    EXPECT_EQ(OwnFont(hwnd), "(none)");
}

}  // namespace
