// The modal drag: its conversation with the windows under the pointer, its
// ends (drop, cancel, escape, quit) and the drags it refuses.
#include <os2/tsrdisplay.h>

#include <atomic>

#include "support.h"

namespace {

using pmtest::Recorder;
using pmtest::Seen;

// The answer to DM_DRAGOVER that permits a drop: the low word says that dropping is allowed, the
// high word names the operation.
const MRESULT kAllowMove = MRFROM2SHORT(DOR_DROP, DO_MOVE);

// What the windows received of the conversation (drag messages and the
// test's own WM_USER), in order; painting comes when it likes.
std::vector<Seen> Conversation(std::vector<Seen> seen) {
    // Keeps the drag messages by their number range, and WM_USER. The order of what remains is
    // unchanged, so tests can compare whole sequences.
    std::erase_if(seen, [](const Seen& s) {
        return s.msg != WM_USER && (s.msg < DM_DISCARDOBJECT || s.msg > DM_DROP);
    });
    return seen;
}

// The test's thread drags from a window at (0, 0) of 100 x 100; the target
// is a window at (200, 200) of 100 x 100 on a thread of its own.
class DragDrag : public pmtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // With its corner at the origin of the desktop, window and desktop coordinates are the
        // same for this window, which PostMouse relies on.
        source_ = Make(HWND_DESKTOP, 0, WS_VISIBLE, 0, 0, 100, 100);
        ASSERT_NE(source_, 0u);
        target_ = std::make_unique<dragtest::WindowThread>(200, 200, 100, 100);
        info_ = DrgAllocDraginfo(1);
        ASSERT_NE(info_, nullptr);
        DRAGITEM item{};
        item.hwndItem = source_;
        ASSERT_TRUE(DrgSetDragitem(info_, &item, sizeof item, 0));
        // Discards what was recorded while the windows were made, so that a test's own Taken()
        // begins with its drag.
        Taken();
    }
    void TearDown() override {
        // May be null here: BadDragsAreRefusedWithoutALoop frees the record itself and clears the
        // pointer.
        DrgFreeDraginfo(info_);
        target_.reset();
        WinDestroyWindow(source_);
        WindowTest::TearDown();
    }

    HWND Target() const { return target_->Hwnd(); }

    // Posts a mouse message to the source as if the pointer, held by the
    // capture, were at (x, y) of the desktop (the source lies at its origin).
    void PostMouse(ULONG msg, SHORT x, SHORT y) {
        ASSERT_TRUE(WinPostMsg(source_, msg, MPFROM2SHORT(x, y), 0));
    }

    // Runs the drag with a watchdog; images optional.
    HWND Drag(LONG vk = VK_BUTTON2, PDRAGIMAGE images = nullptr, ULONG count = 0) {
        // Lives until DrgDrag has returned, so it covers the whole modal loop. The result is the
        // window dropped on, or 0 when the drag was cancelled or refused.
        dragtest::Watchdog watchdog(hmq_);
        return DrgDrag(source_, info_, images, count, vk, nullptr);
    }

    // The messages left in the queue, but WM_PAINT.
    std::vector<ULONG> Left() {
        // Takes the messages out of the queue. Painting is left out because its time of arrival
        // does not depend on the drag.
        std::vector<ULONG> left = Drain();
        std::erase(left, ULONG{WM_PAINT});
        return left;
    }

    // The address of the record in the form in which the recorded drag messages carry it as their
    // first parameter.
    ULONG Info() const { return LONGFROMMP(MPFROMP(info_)); }
    // Packs a position as mouse messages and DM_DRAGOVER do, x in the low word and y in the high
    // one: At(250, 260) is 260 * 65536 + 250 = 17039610.
    static ULONG At(SHORT x, SHORT y) { return LONGFROMMP(MPFROM2SHORT(x, y)); }

    // The conversation of a drag cancelled over the target after one move.
    std::vector<Seen> Cancelled(ULONG at) const {
        // Leaving carries no position, hence the 0, and no DM_DROP follows.
        return {{Target(), DM_DRAGOVER, Info(), at}, {Target(), DM_DRAGLEAVE, Info(), 0}};
    }

    // Made on the test's thread; DrgDrag refuses a source window that belongs to another thread.
    HWND source_ = 0;
    std::unique_ptr<dragtest::WindowThread> target_;
    PDRAGINFO info_ = nullptr;
};

TEST_F(DragDrag, ReleaseOverAWindowThatAllowsItDropsThere) {
    Recorder::Get().Reply(DM_DRAGOVER, LONGFROMMR(kAllowMove));
    PostMouse(WM_MOUSEMOVE, 50, 50);
    ASSERT_TRUE(WinPostMsg(source_, WM_USER, MPFROMLONG(1), 0));
    PostMouse(WM_MOUSEMOVE, 250, 260);
    PostMouse(WM_BUTTON2UP, 250, 260);
    EXPECT_EQ(Drag(), Target());
    HWND target = Target();
    EXPECT_EQ(Conversation(Taken()), (std::vector<Seen>{
                                         {source_, DM_DRAGOVER, Info(), At(50, 50)},
                                         {source_, WM_USER, 1, 0},
                                         {source_, DM_DRAGLEAVE, Info(), 0},
                                         {target, DM_DRAGOVER, Info(), At(250, 260)},
                                         {target, DM_DROP, Info(), 0},
                                     }));
    EXPECT_EQ(info_->hwndSource, source_);
    EXPECT_EQ(info_->xDrop, 250);
    EXPECT_EQ(info_->yDrop, 260);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u) << "the capture ends with the drag";
    EXPECT_EQ(Left(), std::vector<ULONG>{});
}

TEST_F(DragDrag, TheDragHoldsTheCaptureAndARecordThatItsTargetFrees) {
    static std::atomic<HWND> captureSeen{0};
    static std::atomic<BOOL> freed{FALSE};
    static PFNWP recorder;
    recorder =
        WinSubclassWindow(Target(), [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
            if (msg == DM_DRAGOVER) {
                captureSeen = WinQueryCapture(HWND_DESKTOP);
                return kAllowMove;
            }
            // The target releases its accesses during the drop, the source's
            // use remains.
            if (msg == DM_DROP)
                freed = DrgAccessDraginfo(static_cast<PDRAGINFO>(mp1)) &&
                        DrgFreeDraginfo(static_cast<PDRAGINFO>(mp1));
            return recorder(hwnd, msg, mp1, mp2);
        });
    PostMouse(WM_MOUSEMOVE, 220, 220);
    PostMouse(WM_BUTTON2UP, 220, 220);
    EXPECT_EQ(Drag(), Target());
    EXPECT_EQ(captureSeen, source_);
    EXPECT_TRUE(freed);
    EXPECT_EQ(DrgQueryDragitemCount(info_), 1u);
}

TEST_F(DragDrag, ReleaseWhereNoDropIsAllowedCancels) {
    // No reply is set for DM_DRAGOVER, so the target does not allow a drop and the release only
    // makes the drag leave it.
    PostMouse(WM_MOUSEMOVE, 250, 250);
    PostMouse(WM_BUTTON1UP, 250, 250);  // not the terminating button
    PostMouse(WM_BUTTON2UP, 250, 250);
    EXPECT_EQ(Drag(), 0u);
    EXPECT_EQ(Conversation(Taken()), Cancelled(At(250, 250)));
}

TEST_F(DragDrag, ReleaseOverNoWindowCancels) {
    Recorder::Get().Reply(DM_DRAGOVER, LONGFROMMR(kAllowMove));
    PostMouse(WM_MOUSEMOVE, 250, 250);
    // (500, 500) is outside both windows, so this move already sends DM_DRAGLEAVE to the target.
    // The release then finds no window, and permission given earlier does not count.
    PostMouse(WM_MOUSEMOVE, 500, 500);
    PostMouse(WM_BUTTON2UP, 500, 500);
    EXPECT_EQ(Drag(), 0u);
    EXPECT_EQ(Conversation(Taken()), Cancelled(At(250, 250)));
}

TEST_F(DragDrag, TheTerminatingButtonIsTheOneGiven) {
    Recorder::Get().Reply(DM_DRAGOVER, LONGFROMMR(kAllowMove));
    PostMouse(WM_MOUSEMOVE, 250, 250);
    // With button 1 as the terminating one, this release must be passed over; the drop comes with
    // the next message.
    PostMouse(WM_BUTTON2UP, 250, 250);
    PostMouse(WM_BUTTON1UP, 250, 250);
    EXPECT_EQ(Drag(VK_BUTTON1), Target());
}

TEST_F(DragDrag, EscapeCancelsAndLeavesTheRestQueued) {
    Recorder::Get().Reply(DM_DRAGOVER, LONGFROMMR(kAllowMove));
    PostMouse(WM_MOUSEMOVE, 250, 250);
    ASSERT_TRUE(WinPostMsg(source_, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY | KC_KEYUP, 1, 0),
                           MPFROM2SHORT(0, VK_ESC)));
    ASSERT_TRUE(WinPostMsg(source_, WM_CHAR, MPFROMSH2CH(KC_CHAR, 1, 0), MPFROM2SHORT('a', 0)));
    ASSERT_TRUE(
        WinPostMsg(source_, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0), MPFROM2SHORT(0, VK_ESC)));
    PostMouse(WM_BUTTON2UP, 250, 250);
    EXPECT_EQ(Drag(), 0u);
    EXPECT_EQ(Conversation(Taken()), Cancelled(At(250, 250)));
    EXPECT_EQ(Left(), std::vector<ULONG>{WM_BUTTON2UP});
}

TEST_F(DragDrag, QuitCancelsAndStaysForTheCallersLoop) {
    Recorder::Get().Reply(DM_DRAGOVER, LONGFROMMR(kAllowMove));
    PostMouse(WM_MOUSEMOVE, 250, 250);
    // Posted to the queue and not to a window, as a quit request is. The drag has to end on it and
    // still leave it, with its 7, for the loop of the caller.
    ASSERT_TRUE(WinPostQueueMsg(hmq_, WM_QUIT, MPFROMLONG(7), 0));
    EXPECT_EQ(Drag(), 0u);
    QMSG m;
    ASSERT_TRUE(WinPeekMsg(hab_, &m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.msg, ULONG{WM_QUIT});
    EXPECT_EQ(LONGFROMMP(m.mp1), 7u);
}

TEST_F(DragDrag, DestroyingTheSourceCancels) {
    static HWND doomed;
    doomed = source_;
    Recorder::Get().Reply(DM_DRAGOVER, LONGFROMMR(kAllowMove));
    static PFNWP recorder;
    recorder =
        WinSubclassWindow(source_, [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
            if (msg == WM_USER) WinDestroyWindow(doomed);
            return recorder(hwnd, msg, mp1, mp2);
        });
    PostMouse(WM_MOUSEMOVE, 250, 250);
    ASSERT_TRUE(WinPostMsg(source_, WM_USER, 0, 0));
    PostMouse(WM_BUTTON2UP, 250, 250);
    EXPECT_EQ(Drag(), 0u);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
}

TEST_F(DragDrag, ASecondDragWhileOneRunsIsRefused) {
    static PDRAGINFO info;
    static HWND nestedAnswer;
    static ULONG nestedError;
    info = info_;
    static PFNWP recorder;
    recorder =
        WinSubclassWindow(source_, [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
            if (msg == WM_USER) {
                nestedAnswer = DrgDrag(hwnd, info, nullptr, 0, VK_BUTTON2, nullptr);
                nestedError = ERRORIDERROR(WinGetLastError(0));
            }
            return recorder(hwnd, msg, mp1, mp2);
        });
    ASSERT_TRUE(WinPostMsg(source_, WM_USER, 0, 0));
    PostMouse(WM_BUTTON2UP, 50, 50);
    EXPECT_EQ(Drag(), 0u);
    EXPECT_EQ(nestedAnswer, 0u);
    EXPECT_EQ(nestedError, ULONG{PMERR_DRAG_IN_PROGRESS});
}

TEST_F(DragDrag, BadDragsAreRefusedWithoutALoop) {
    PDRAGINFO freed = DrgAllocDraginfo(1);
    DrgFreeDraginfo(freed);
    // Looks like a record with one item but did not come from DrgAllocDraginfo, so it must be
    // refused whatever its contents.
    DRAGINFO forged{};
    forged.cditem = 1;
    struct Case {
        const char* what;
        HWND source;
        PDRAGINFO info;
        ULONG images;
        LONG vk;
        ULONG error;
    };
    // Each row breaks one thing and keeps the rest valid, so the error code can be tied to it. The
    // images row asks for 2 images while the loop below passes no array.
    const Case cases[] = {
        {"no source", 0, info_, 0, VK_BUTTON2, PMERR_INVALID_HWND},
        {"the desktop", HWND_DESKTOP, info_, 0, VK_BUTTON2, PMERR_INVALID_HWND},
        {"another thread's window", Target(), info_, 0, VK_BUTTON2, PMERR_NOT_SOURCE_THREAD},
        {"no DRAGINFO", source_, nullptr, 0, VK_BUTTON2, PMERR_INVALID_DRAGINFO},
        {"a freed DRAGINFO", source_, freed, 0, VK_BUTTON2, PMERR_INVALID_DRAGINFO},
        {"a forged DRAGINFO", source_, &forged, 0, VK_BUTTON2, PMERR_INVALID_DRAGINFO},
        {"images without records", source_, info_, 2, VK_BUTTON2, PMERR_INVALID_PARAMETERS},
        {"no button", source_, info_, 0, 0, PMERR_PARAMETER_OUT_OF_RANGE},
        {"escape as the button", source_, info_, 0, VK_ESC, PMERR_PARAMETER_OUT_OF_RANGE},
    };
    // A marker: a drag that entered its loop would dispatch this message, so finding it still
    // queued afterwards proves that none did.
    ASSERT_TRUE(WinPostMsg(source_, WM_USER, 0, 0));
    for (const Case& c : cases) {
        EXPECT_EQ(DrgDrag(c.source, c.info, nullptr, c.images, c.vk, nullptr), 0u) << c.what;
        EXPECT_EQ(LastCode(), c.error) << c.what;
    }
    info_->cditem = 0;
    EXPECT_EQ(DrgDrag(source_, info_, nullptr, 0, VK_BUTTON2, nullptr), 0u) << "no items";
    EXPECT_EQ(LastCode(), ULONG{PMERR_PARAMETER_OUT_OF_RANGE});
    EXPECT_EQ(Left(), std::vector<ULONG>{WM_USER}) << "no loop ran";
    ULONG withoutQueue = 0;
    // This thread has no message queue. The source is not its window and the item count is still
    // 0, so the expected code also shows that the queue is checked before these. Join makes the
    // result safe to read.
    pmtest::TestThread([&] {
        DrgDrag(source_, info_, nullptr, 0, VK_BUTTON2, nullptr);
        withoutQueue = ERRORIDERROR(WinGetLastError(0));
    }).Join();
    EXPECT_EQ(withoutQueue, ULONG{PMERR_NO_MSG_QUEUE});
    ASSERT_TRUE(DrgFreeDraginfo(info_));
    EXPECT_FALSE(DrgAccessDraginfo(info_)) << "a refused drag keeps no use of the record";
    // Keeps TearDown from freeing the record a second time.
    info_ = nullptr;
}

// Input as the mouse and the keyboard give it.  The drag runs inside a
// message the source handles after button 2 went down on it (as the drag
// of an application starts at WM_BEGINDRAG); that message moves the pointer.
class DragInput : public DragDrag {
protected:
    void SetUp() override {
        DragDrag::SetUp();
        // Presses button 2 on the source, so each test begins with the button held as in a real
        // drag. The messages this causes are then thrown away.
        ASSERT_TRUE(TsrInjectMouse(50, 50, TSR_BUTTON2));
        Drain();
        Taken();
    }
    void TearDown() override {
        // Lets go of the button while the windows still exist; the escape test ends with it held
        // down.
        TsrInjectMouse(50, 50, 0);
        DragDrag::TearDown();
    }

    // Runs the drag; WM_USER, dispatched by the drag's loop, runs input().
    HWND DragWith(void (*input)()) {
        static void (*run)();
        static PFNWP recorder;
        run = input;
        recorder =
            WinSubclassWindow(source_, [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
                if (msg == WM_USER) run();
                return recorder(hwnd, msg, mp1, mp2);
            });
        if (!WinPostMsg(source_, WM_USER, 0, 0)) return 0;
        return Drag();
    }
};

TEST_F(DragInput, TheMouseDropsOnAWindowOfAnotherThread) {
    Recorder::Get().Reply(DM_DRAGOVER, LONGFROMMR(kAllowMove));
    HWND answer = DragWith([] {
        // A point between the two windows, outside both, so no window is asked about it. The
        // second move enters the target, and the last call, with no buttons, is the release there.
        TsrInjectMouse(120, 130, TSR_BUTTON2);
        TsrInjectMouse(250, 240, TSR_BUTTON2);
        TsrInjectMouse(250, 240, 0);
    });
    EXPECT_EQ(answer, Target());
    HWND target = Target();
    EXPECT_EQ(Conversation(Taken()), (std::vector<Seen>{
                                         {source_, WM_USER, 0, 0},
                                         {target, DM_DRAGOVER, Info(), At(250, 240)},
                                         {target, DM_DROP, Info(), 0},
                                     }));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
}

TEST_F(DragInput, TheEscapeKeyCancels) {
    Recorder::Get().Reply(DM_DRAGOVER, LONGFROMMR(kAllowMove));
    HWND answer = DragWith([] {
        TsrInjectMouse(250, 250, TSR_BUTTON2);
        // Escape arrives while the button is still down and the target allows a drop, so the
        // target gets a leave and not a drop.
        TsrInjectKey(KC_VIRTUALKEY, 0, VK_ESC);
    });
    EXPECT_EQ(answer, 0u);
    HWND target = Target();
    EXPECT_EQ(Conversation(Taken()), (std::vector<Seen>{
                                         {source_, WM_USER, 0, 0},
                                         {target, DM_DRAGOVER, Info(), At(250, 250)},
                                         {target, DM_DRAGLEAVE, Info(), 0},
                                     }));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
}

}  // namespace
