// The scroll bar control: what clicks on each part, a thumb drag, a held
// press and keys tell the owner, the SBM_ messages and their clamping, and
// the thumb's size and the disabled look on the screen's pels.
#include <os2/tsrdisplay.h>

#include <chrono>

#include "windowpels.h"

namespace {

// One scroll notification as the owner saw it.
struct Scroll {
    // WM_VSCROLL or WM_HSCROLL in what ScrollsOf collects; the key test also uses 0 here to mark a
    // key that sends nothing.
    ULONG msg;
    USHORT id;
    // Signed, because a range may lie below zero: the low word 0xFFF6 is position -10.
    SHORT pos;
    USHORT cmd;
    bool operator==(const Scroll&) const = default;
};

// Lets a failed comparison print the notification. The message number is in hex, and the stream
// goes back to decimal before the id so that the other fields read as plain numbers.
std::ostream& operator<<(std::ostream& out, const Scroll& s) {
    return out << "{msg 0x" << std::hex << s.msg << std::dec << ", id " << s.id << ", pos " << s.pos
               << ", cmd " << s.cmd << "}";
}

constexpr USHORT kId = 7;
constexpr LONG kOwnerX = 100, kOwnerY = 100;  // the owner on the desktop
constexpr LONG kBarX = 10, kBarY = 10;        // the bar in the owner
constexpr LONG kLength = 116;                 // 16-pel arrows, an 84-pel shaft

// Keeps the notifications in arrival order and drops every other message. Both directions pass, so
// a bar that sent the wrong one shows up as a mismatch and not as silence. The position is mp2's
// low word and the command its high word: 0x00050003 is position 3, command 5.
std::vector<Scroll> ScrollsOf(const std::vector<pmtest::Seen>& seen) {
    std::vector<Scroll> scrolls;
    for (const pmtest::Seen& s : seen)
        if (s.msg == WM_VSCROLL || s.msg == WM_HSCROLL)
            scrolls.push_back(
                Scroll{s.msg, USHORT(s.mp1), SHORT(s.mp2 & 0xFFFF), USHORT(s.mp2 >> 16)});
    return scrolls;
}

// A recording owner for scroll bars of range 0..10 at position 0.  The
// shaft's colour is set apart from the thumb's, which it equals at first.
class ScrollBar : public pmtest::PelsTest {
protected:
    // The shaft's colour is read before it is changed, so that TearDown can put it back. The
    // pointer starts at the desktop's corner with no button down, away from the bar, so no test
    // begins in the middle of a press.
    void SetUp() override {
        PelsTest::SetUp();
        shaftWas_ = Colour(SYSCLR_SCROLLBAR);
        SetShaftColour(LONG(pmtest::kGreen));
        ASSERT_TRUE(TsrInjectMouse(0, 0, 0));
        owner_ = Shown(HWND_DESKTOP, kOwnerX, kOwnerY, 300, 200);
    }

    // System colours outlive the test, so the old one is restored here, before the base class
    // takes its own setup down.
    void TearDown() override {
        SetShaftColour(shaftWas_);
        PelsTest::TearDown();
    }
    static void SetShaftColour(LONG rgb) {
        // With LCOLF_INDRGB the table holds an index followed by its colour, and the count passed
        // below is of array elements, hence 2 for one pair.
        LONG pair[] = {SYSCLR_SCROLLBAR, rgb};
        EXPECT_TRUE(WinSetSysColors(HWND_DESKTOP, 0, LCOLF_INDRGB, 0, 2, pair));
    }

    // The fixture's window is both parent and owner, so it is the one that gets the notifications.
    // Without data the bar has range 0..10 at position 0. The closing Pump works off what the
    // creation caused, so a test starts from a settled bar.
    HWND Bar(ULONG style, LONG cx, LONG cy, const SBCDATA* data = nullptr) {
        // After the size and the unused highlight come first, last and position, then the visible
        // and total counts. Both counts are 0, which gives the standard 16-pel thumb.
        SBCDATA standard{sizeof(SBCDATA), 0, 0, 10, 0, 0, 0};
        HWND bar = WinCreateWindow(owner_, WC_SCROLLBAR, nullptr, style | WS_VISIBLE, kBarX, kBarY,
                                   cx, cy, owner_, HWND_TOP, kId,
                                   const_cast<SBCDATA*>(data ? data : &standard), nullptr);
        EXPECT_NE(bar, 0u);
        Pump();
        return bar;
    }
    HWND Vertical(ULONG style = 0) { return Bar(SBS_VERT | style, 16, kLength); }

    // The desktop point of a vertical bar's axis coordinate (0 at the top).
    static POINTL OnAxis(LONG at) {
        // Window y grows upwards while the axis runs down from the top, hence the flip: axis 5 is
        // y = 100 + 10 + 116 - 1 - 5 = 220. The 8 is the middle of the 16-pel width.
        return {kOwnerX + kBarX + 8, kOwnerY + kBarY + kLength - 1 - at};
    }

    // Moves the pointer to the axis point, presses button 1 there and
    // answers the notifications.
    std::vector<Scroll> Press(LONG at) {
        const POINTL pt = OnAxis(at);
        // The pointer gets there with the button up, so the next injection changes the button
        // alone.
        EXPECT_TRUE(TsrInjectMouse(pt.x, pt.y, 0));
        EXPECT_TRUE(TsrInjectMouse(pt.x, pt.y, TSR_BUTTON1));
        return ScrollsOf(Pump());
    }
    // With the default buttons this is a step of a drag. With 0 it reports button 1 up at that
    // point, which is how Release ends a press.
    std::vector<Scroll> MoveTo(LONG at, ULONG buttons = TSR_BUTTON1) {
        const POINTL pt = OnAxis(at);
        EXPECT_TRUE(TsrInjectMouse(pt.x, pt.y, buttons));
        return ScrollsOf(Pump());
    }
    std::vector<Scroll> Release(LONG at) { return MoveTo(at, 0); }

    // The notification expected from a vertical bar made by this fixture.
    static Scroll V(SHORT pos, USHORT cmd) { return Scroll{WM_VSCROLL, kId, pos, cmd}; }

    static LONG Colour(LONG sysclr) { return WinQuerySysColor(HWND_DESKTOP, sysclr, 0); }

    HWND owner_ = 0;
    LONG shaftWas_ = 0;
};

struct ClickCase {
    const char* part;
    SHORT pos;  // the bar's position before the click
    LONG at;    // on the axis
    USHORT cmd;
};

TEST_F(ScrollBar, AClickOnEachPartSendsItsCommandThenEndScroll) {
    // At 5 the 16-pel thumb covers the axis from 50 to 66.
    const ClickCase cases[] = {{"up arrow", 5, 5, SB_LINEUP},
                               {"down arrow", 5, kLength - 5, SB_LINEDOWN},
                               {"shaft above", 5, 30, SB_PAGEUP},
                               {"shaft below", 5, 90, SB_PAGEDOWN}};
    // One bar serves all the cases, so each click has to be released completely before the next
    // begins.
    const HWND bar = Vertical();
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.part);
        WinSendMsg(bar, SBM_SETPOS, MPFROMSHORT(c.pos), nullptr);
        EXPECT_EQ(Press(c.at), std::vector<Scroll>{V(c.pos, c.cmd)});
        // The bar holds the capture from press to release, so it hears of the release wherever the
        // pointer is by then. A capture left behind would take the mouse from every other window.
        EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), bar);
        EXPECT_EQ(Release(c.at), std::vector<Scroll>{V(c.pos, SB_ENDSCROLL)});
        EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
        // A click only asks for a scroll. Moving the thumb is up to the owner, and this one merely
        // records, so the position is still the one set above.
        EXPECT_EQ(SHORT(SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, nullptr, nullptr))), c.pos);
    }
}

TEST_F(ScrollBar, AHorizontalBarSendsHScrollLeftToRight) {
    // The axis is window x here and needs no flip. The shaft runs from 16 to 200, so 5 is on the
    // left arrow, 210 on the right one and 150 on the shaft past the thumb.
    Bar(SBS_HORZ, 216, 16);  // at 0 the thumb covers 16..32
    const std::pair<LONG, USHORT> cases[] = {
        {5, SB_LINELEFT}, {210, SB_LINERIGHT}, {150, SB_PAGERIGHT}};
    for (const auto& [x, cmd] : cases) {
        SCOPED_TRACE(x);
        const LONG sx = kOwnerX + kBarX + x, sy = kOwnerY + kBarY + 8;
        ASSERT_TRUE(TsrInjectMouse(sx, sy, 0));
        ASSERT_TRUE(TsrInjectMouse(sx, sy, TSR_BUTTON1));
        ASSERT_TRUE(TsrInjectMouse(sx, sy, 0));
        // Press and release are both injected before the one Pump, so the two notifications must
        // come out in that order. Each carries position 0 because nobody moves the thumb.
        EXPECT_EQ(ScrollsOf(Pump()), (std::vector<Scroll>{{WM_HSCROLL, kId, 0, cmd},
                                                          {WM_HSCROLL, kId, 0, SB_ENDSCROLL}}));
    }
}

TEST_F(ScrollBar, DraggingTheThumbTracksThenPositionsWithoutMovingIt) {
    const HWND bar = Vertical();
    // At 0 the thumb covers 16..32; grabbed at 20, moved 34 pels down it
    // starts at 50: position 5 of the 68-pel travel.
    EXPECT_EQ(Press(20), std::vector<Scroll>{});
    // 17 pels of the 68-pel travel are 2.5 of the 10 positions, which rounds to 3.
    EXPECT_EQ(MoveTo(37), std::vector<Scroll>{V(3, SB_SLIDERTRACK)});
    EXPECT_EQ(MoveTo(37), std::vector<Scroll>{});  // no change, no notification
    EXPECT_EQ(MoveTo(54), std::vector<Scroll>{V(5, SB_SLIDERTRACK)});
    // Axis 500 is far beyond the 116-pel bar; the capture keeps the moves coming to it.
    EXPECT_EQ(MoveTo(500), std::vector<Scroll>{V(10, SB_SLIDERTRACK)});  // clamped at the end
    EXPECT_EQ(MoveTo(54), std::vector<Scroll>{V(5, SB_SLIDERTRACK)});
    // A drag ends with the final position and no SB_ENDSCROLL, unlike a click on an arrow or the
    // shaft.
    EXPECT_EQ(Release(54), std::vector<Scroll>{V(5, SB_SLIDERPOSITION)});
    // The tracked positions were only reported. Until the owner sends SBM_SETPOS the bar itself
    // stays at 0.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, nullptr, nullptr)), 0);
}

TEST_F(ScrollBar, AutoTrackDrawsTheThumbWhereItIsDragged) {
    const HWND bar = Vertical(SBS_AUTOTRACK);
    const LONG middle = Colour(SYSCLR_BUTTONMIDDLE), shaft = Colour(SYSCLR_SCROLLBAR);
    // With equal colours the pel checks below could not tell the thumb from the shaft.
    ASSERT_NE(middle, shaft);
    // Axis 58 is the middle of the thumb at position 5 (50 to 66) and clear of the thumb at 0 (16
    // to 32). As window y it is 57.
    const LONG inThumbAt5 = kLength - 1 - 58;
    EXPECT_EQ(LONG(Pel(bar, 8, inThumbAt5)), shaft);
    Press(20);
    MoveTo(54);
    EXPECT_EQ(LONG(Pel(bar, 8, inThumbAt5)), middle);
    Release(54);
    EXPECT_EQ(LONG(Pel(bar, 8, inThumbAt5)), shaft);  // back at 0 until the owner sets it
}

TEST_F(ScrollBar, WithoutAutoTrackAnOutlineShowsWhereTheThumbIsDragged) {
    const HWND bar = Vertical();
    const LONG outline = Colour(SYSCLR_WINDOWTEXT), middle = Colour(SYSCLR_BUTTONMIDDLE);
    // Axis 50 is the first pel of the thumb at position 5, where an outline has its top edge (y
    // 65). Axis 24 is the middle of the thumb at 0 (y 91).
    const LONG topEdgeAt5 = kLength - 1 - 50, inThumbAt0 = kLength - 1 - 24;
    Press(20);
    MoveTo(54);
    EXPECT_EQ(LONG(Pel(bar, 8, topEdgeAt5)), outline);
    EXPECT_EQ(LONG(Pel(bar, 8, inThumbAt0)), middle);  // the thumb stays
    Release(54);
    // The outline must be gone after the release, whatever colour is left in its place.
    EXPECT_NE(LONG(Pel(bar, 8, topEdgeAt5)), outline);
}

// Restores the scroll rates on leaving.
class ScrollRates {
public:
    // The initialisers read the current rates before the body overwrites them. The rates belong to
    // the whole desktop, so without the destructor they would carry over into later tests.
    ScrollRates(LONG first, LONG rate)
        : first_(WinQuerySysValue(HWND_DESKTOP, SV_FIRSTSCROLLRATE)),
          rate_(WinQuerySysValue(HWND_DESKTOP, SV_SCROLLRATE)) {
        WinSetSysValue(HWND_DESKTOP, SV_FIRSTSCROLLRATE, first);
        WinSetSysValue(HWND_DESKTOP, SV_SCROLLRATE, rate);
    }
    ~ScrollRates() {
        WinSetSysValue(HWND_DESKTOP, SV_FIRSTSCROLLRATE, first_);
        WinSetSysValue(HWND_DESKTOP, SV_SCROLLRATE, rate_);
    }
    // A copy would restore the rates a second time, possibly over newer ones.
    ScrollRates(const ScrollRates&) = delete;
    ScrollRates& operator=(const ScrollRates&) = delete;

private:
    LONG first_, rate_;
};

TEST_F(ScrollBar, AHeldArrowRepeatsAfterTheFirstRateUntilReleased) {
    constexpr LONG kFirst = 40, kRate = 5;
    ScrollRates rates(kFirst, kRate);
    const HWND bar = Vertical();
    // Taken before the press, so the measured delay can come out longer than the real one but not
    // shorter.
    const auto start = std::chrono::steady_clock::now();
    // The press itself sends one command at once; the loop below counts only the repeats that
    // follow it.
    ASSERT_EQ(Press(kLength - 5), std::vector<Scroll>{V(0, SB_LINEDOWN)});
    // The repeats run inside WinGetMsg: a tick timer on the owner makes it
    // return, and a deadline bounds the wait.
    ASSERT_TRUE(WinStartTimer(hab_, owner_, 1, 5));
    const auto deadline = start + std::chrono::milliseconds(pmtest::kBoundMs);
    size_t repeats = 0;
    bool ownerSawScrollTimer = false;
    std::chrono::steady_clock::time_point firstRepeat{};
    QMSG m;
    while (repeats < 3 && std::chrono::steady_clock::now() < deadline &&
           WinGetMsg(hab_, &m, 0, 0, 0)) {
        WinDispatchMsg(hab_, &m);
        for (const pmtest::Seen& s : Taken()) {
            // The repeats are driven by a timer with the id TID_SCROLL, which has to stay between
            // the system and the bar. The owner should see the commands alone.
            ownerSawScrollTimer |= s.msg == WM_TIMER && s.mp1 == TID_SCROLL;
            if (s.msg != WM_VSCROLL) continue;
            // The owner never moves the thumb, so each repeat still reports position 0.
            EXPECT_EQ(s.mp2, LONGFROMMP(MPFROM2SHORT(0, SB_LINEDOWN)));
            if (repeats++ == 0) firstRepeat = std::chrono::steady_clock::now();
        }
    }
    WinStopTimer(hab_, owner_, 1);
    ASSERT_EQ(repeats, 3u) << "no repeats within the bound";
    EXPECT_FALSE(ownerSawScrollTimer);
    // One millisecond of slack for timer rounding: 39 ms are enough for a rate of 40.
    EXPECT_GE(firstRepeat - start, std::chrono::milliseconds(kFirst - 1));
    EXPECT_EQ(Release(kLength - 5), std::vector<Scroll>{V(0, SB_ENDSCROLL)});
    (void)bar;
}

TEST_F(ScrollBar, AHeldPressRepeatsOnlyWhileThePointerStaysOnThePart) {
    // With rates of 1 ms a repeat that wrongly went on would show many times within the 60 ms
    // waited below.
    ScrollRates rates(1, 1);
    const HWND bar = Vertical();
    // What the press and the move send is dropped here; only what comes after them counts.
    Press(kLength - 5);
    MoveTo(60);  // onto the shaft: the down arrow no longer repeats
    ASSERT_TRUE(WinStartTimer(hab_, owner_, 1, 60));
    QMSG m;
    std::vector<Scroll> scrolls;
    while (WinGetMsg(hab_, &m, 0, 0, 0)) {
        WinDispatchMsg(hab_, &m);
        for (const Scroll& s : ScrollsOf(Taken())) scrolls.push_back(s);
        // The window is compared too, so that only the test's own timer ends the wait and not one
        // that belongs to the bar.
        if (m.msg == WM_TIMER && m.hwnd == owner_) break;
    }
    WinStopTimer(hab_, owner_, 1);
    EXPECT_EQ(scrolls, std::vector<Scroll>{});
    // Leaving the part pauses the repeats but does not end the press, so a release elsewhere still
    // sends the closing notification.
    EXPECT_EQ(Release(60), std::vector<Scroll>{V(0, SB_ENDSCROLL)});
    (void)bar;
}

// An owner that moves its bar one position down for each page down, as a
// program scrolling its view would, and keeps the positions it was told.
std::vector<SHORT> pagedFrom;
// Finds the bar through the id in mp1 and answers a page from 3 by setting 4. The thumb thus moves
// while the bar is still inside its notification. The list is a global because a window procedure
// has no access to the fixture.
MRESULT EXPENTRY FollowingOwner(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_VSCROLL && SHORT2FROMMP(mp2) == SB_PAGEDOWN) {
        const SHORT pos = SHORT(SHORT1FROMMP(mp2));
        pagedFrom.push_back(pos);
        WinSendMsg(WinWindowFromID(hwnd, SHORT1FROMMP(mp1)), SBM_SETPOS, MPFROMSHORT(pos + 1),
                   nullptr);
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(ScrollBar, AHeldShaftPressPagesUntilTheThumbReachesThePointer) {
    ScrollRates rates(1, 1);
    ASSERT_TRUE(WinRegisterClass(hab_, tsr::Psz("TestFollowingOwner"), FollowingOwner, 0, 0));
    // Placed exactly where the fixture's owner is and above it, so the points from OnAxis hit this
    // window's bar instead.
    const HWND owner =
        WinCreateWindow(HWND_DESKTOP, tsr::Psz("TestFollowingOwner"), nullptr, WS_VISIBLE, kOwnerX,
                        kOwnerY, 300, 200, 0, HWND_TOP, 0, nullptr, nullptr);
    SBCDATA data{sizeof(SBCDATA), 0, 0, 10, 0, 0, 0};
    const HWND bar = WinCreateWindow(owner, WC_SCROLLBAR, nullptr, SBS_VERT | WS_VISIBLE, kBarX,
                                     kBarY, 16, kLength, owner, HWND_TOP, kId, &data, nullptr);
    ASSERT_NE(bar, 0u);
    Pump();
    pagedFrom.clear();
    // The thumb (16 pels at 16 + 6.8 pels a position) first covers the
    // axis point 75 at position 7: the pages come from 0 to 6, then stop.
    Press(75);
    // Wakes WinGetMsg every few milliseconds, so that the loops below get to look at the clock
    // even when no page arrives.
    ASSERT_TRUE(WinStartTimer(hab_, owner, 1, 5));
    const auto start = std::chrono::steady_clock::now();
    const auto enough = start + std::chrono::milliseconds(pmtest::kBoundMs);
    QMSG m;
    while (pagedFrom.size() < 7 && std::chrono::steady_clock::now() < enough &&
           WinGetMsg(hab_, &m, 0, 0, 0))
        WinDispatchMsg(hab_, &m);
    // A further while to see that no page follows.
    const auto after = std::chrono::steady_clock::now() + std::chrono::milliseconds(30);
    // At a 1 ms rate, 30 ms leave ample room for a surplus page to be recorded.
    while (std::chrono::steady_clock::now() < after && WinGetMsg(hab_, &m, 0, 0, 0))
        WinDispatchMsg(hab_, &m);
    WinStopTimer(hab_, owner, 1);
    // At 6 the thumb covers 56.8 to 72.8, short of 75, so one more page is sent; at 7 it covers
    // 63.6 to 79.6 and the paging stops.
    EXPECT_EQ(pagedFrom, (std::vector<SHORT>{0, 1, 2, 3, 4, 5, 6}));
    Release(75);
    WinDestroyWindow(owner);
}

// The first line is what SBM_SETSCROLLBAR is given, then its answer, then the position and range
// the bar must report afterwards.
struct RangeCase {
    SHORT pos, first, last;
    BOOL answer;
    SHORT wantPos, wantFirst, wantLast;
};

TEST_F(ScrollBar, SetScrollBarKeepsThePositionInsideTheRange) {
    const RangeCase cases[] = {
        {5, 0, 10, TRUE, 5, 0, 10},
        {20, 0, 10, TRUE, 10, 0, 10},
        {-5, 0, 10, TRUE, 0, 0, 10},
        {-100, -50, -10, TRUE, -50, -50, -10},
        {3, 4, 4, TRUE, 4, 4, 4},
        {3, 10, 0, FALSE, 7, 0, 20},  // inverted: unchanged
        {32767, -32768, 32767, TRUE, 32767, -32768, 32767},
    };
    const HWND bar = Vertical();
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.pos);
        // Every case starts from position 7 in 0..20, so a refused call is recognised by exactly
        // these values being left.
        WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(7), MPFROM2SHORT(0, 20));
        EXPECT_EQ(LONGFROMMR(WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(c.pos),
                                        MPFROM2SHORT(c.first, c.last))),
                  ULONG(c.answer));
        // The macro yields an unsigned word, in which -50 would read 65486; the cast brings the
        // sign back.
        EXPECT_EQ(SHORT(SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, nullptr, nullptr))), c.wantPos);
        const MRESULT range = WinSendMsg(bar, SBM_QUERYRANGE, nullptr, nullptr);
        EXPECT_EQ(SHORT(SHORT1FROMMR(range)), c.wantFirst);
        EXPECT_EQ(SHORT(SHORT2FROMMR(range)), c.wantLast);
    }
}

TEST_F(ScrollBar, SetPosAndTheControlDataAreClamped) {
    // The position 99 lies outside -10..10, so the bar must come up at 10: creation clamps just as
    // the messages do.
    SBCDATA data{sizeof(SBCDATA), 0, -10, 10, 99, 0, 0};
    const HWND bar = Bar(SBS_VERT, 16, kLength, &data);
    EXPECT_EQ(SHORT(SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, nullptr, nullptr))), 10);
    const std::pair<SHORT, SHORT> cases[] = {{-3, -3}, {-11, -10}, {11, 10}, {0, 0}};
    for (const auto& [pos, want] : cases) {
        // The answer is TRUE even when the position had to be clamped, as for -11, which becomes
        // -10.
        EXPECT_TRUE(LONGFROMMR(WinSendMsg(bar, SBM_SETPOS, MPFROMSHORT(pos), nullptr)));
        EXPECT_EQ(SHORT(SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, nullptr, nullptr))), want);
    }
}

TEST_F(ScrollBar, TheThumbTakesItsShareOfTheShaftAndAMinimum) {
    // A horizontal bar 216 pels long: its shaft runs from 16 to 200.
    const HWND bar = Bar(SBS_HORZ, 216, 16);
    const LONG middle = Colour(SYSCLR_BUTTONMIDDLE), shaft = Colour(SYSCLR_SCROLLBAR);
    struct Case {
        SHORT visible, total;
        LONG inside, outside;  // x just inside and just past the thumb's end
    };
    // At position 0 the thumb starts at 16. Half of the 184-pel shaft ends it at 108, so 106 is
    // inside and 109 past it. One in 1000 would be less than a pel, so the minimum applies and it
    // ends at 24. The standard size ends at 32, and 50 of 10 is cut to the shaft's end at 200.
    const Case cases[] = {{1, 2, 106, 109},     // 92 pels
                          {1, 1000, 22, 25},    // the minimum, 8
                          {0, 0, 30, 33},       // the standard 16
                          {50, 10, 198, 201}};  // all of the shaft
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        WinSendMsg(bar, SBM_SETTHUMBSIZE, MPFROM2SHORT(c.visible, c.total), nullptr);
        Pump();
        EXPECT_EQ(LONG(Pel(bar, c.inside, 8)), middle);
        // For the full thumb the outer point, 201, is on the right arrow, where there is no shaft
        // colour to compare.
        if (c.outside < 200) {
            EXPECT_EQ(LONG(Pel(bar, c.outside, 8)), shaft);
        }
    }
}

TEST_F(ScrollBar, AnEmptyRangeOrADisabledBarLooksDisabledAndIgnoresClicks) {
    const HWND bar = Vertical();
    const LONG middle = Colour(SYSCLR_BUTTONMIDDLE), shaft = Colour(SYSCLR_SCROLLBAR);
    const LONG glyphActive = Colour(SYSCLR_WINDOWTEXT), glyphDisabled = Colour(SYSCLR_BUTTONDARK);
    ASSERT_NE(glyphActive, glyphDisabled);
    // Window y 108 is axis 7, within the up arrow's glyph, and y 91 is the middle of the thumb at
    // position 0.
    const LONG arrowCentre = kLength - 8, inThumb = kLength - 1 - 24;
    EXPECT_EQ(LONG(Pel(bar, 8, arrowCentre)), glyphActive);
    EXPECT_EQ(LONG(Pel(bar, 8, inThumb)), middle);
    // A range of 3..3 has a single position and so nothing to scroll.
    WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(3, 3));
    Pump();
    EXPECT_EQ(LONG(Pel(bar, 8, arrowCentre)), glyphDisabled);
    // No thumb is drawn in this state; the shaft shows through where it was.
    EXPECT_EQ(LONG(Pel(bar, 8, inThumb)), shaft);
    EXPECT_EQ(Press(5), std::vector<Scroll>{});
    EXPECT_EQ(Release(5), std::vector<Scroll>{});

    // The range is made usable again first, so the disabled look that follows can come only from
    // the window being disabled.
    WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 10));
    WinEnableWindow(bar, FALSE);
    Pump();
    EXPECT_EQ(LONG(Pel(bar, 8, arrowCentre)), glyphDisabled);
    EXPECT_EQ(LONG(Pel(bar, 8, inThumb)), shaft);
    WinEnableWindow(bar, TRUE);
    Pump();
    EXPECT_EQ(LONG(Pel(bar, 8, arrowCentre)), glyphActive);
}

TEST_F(ScrollBar, KeysSendTheirCommandsAndEndScrollOnRelease) {
    struct KeyCase {
        ULONG style;
        USHORT vkey;
        Scroll press;  // nothing sent: msg 0
    };
    const Scroll none{0, 0, 0, 0};
    const KeyCase cases[] = {
        {SBS_VERT, VK_UP, V(4, SB_LINEUP)},
        {SBS_VERT, VK_DOWN, V(4, SB_LINEDOWN)},
        {SBS_VERT, VK_PAGEUP, V(4, SB_PAGEUP)},
        {SBS_VERT, VK_PAGEDOWN, V(4, SB_PAGEDOWN)},
        {SBS_VERT, VK_HOME, V(0, SB_SLIDERPOSITION)},
        {SBS_VERT, VK_END, V(10, SB_SLIDERPOSITION)},
        {SBS_VERT, VK_LEFT, none},
        {SBS_HORZ, VK_LEFT, {WM_HSCROLL, kId, 4, SB_LINELEFT}},
        {SBS_HORZ, VK_RIGHT, {WM_HSCROLL, kId, 4, SB_LINERIGHT}},
        {SBS_HORZ, VK_PAGEDOWN, {WM_HSCROLL, kId, 4, SB_PAGERIGHT}},
        {SBS_HORZ, VK_UP, none},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.vkey);
        // A fresh bar for each key, square so that one size does for both directions.
        const HWND bar = Bar(c.style, 100, 100);
        WinSendMsg(bar, SBM_SETPOS, MPFROMSHORT(4), nullptr);
        // Keys go to the window with the focus. The Pump after it clears away what the change of
        // focus causes.
        ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, bar));
        Pump();
        ASSERT_TRUE(TsrInjectKey(KC_VIRTUALKEY, 0, c.vkey));
        const std::vector<Scroll> pressed = ScrollsOf(Pump());
        ASSERT_TRUE(TsrInjectKey(KC_VIRTUALKEY | KC_KEYUP, 0, c.vkey));
        const std::vector<Scroll> released = ScrollsOf(Pump());
        // A key that does not fit the bar's direction must be silent on release as well, with no
        // stray SB_ENDSCROLL.
        if (c.press.msg == 0) {
            EXPECT_EQ(pressed, std::vector<Scroll>{});
            EXPECT_EQ(released, std::vector<Scroll>{});
        } else {
            EXPECT_EQ(pressed, std::vector<Scroll>{c.press});
            // The bar's own position is still 4, even after Home or End reported 0 or 10.
            EXPECT_EQ(released, (std::vector<Scroll>{{c.press.msg, kId, 4, SB_ENDSCROLL}}));
        }
        WinDestroyWindow(bar);
    }
}

// An owner that destroys the bar on its first notification.
HWND doomed = 0;
MRESULT EXPENTRY DestroyingOwner(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // A zero handle means the bar is already gone, so only the first notification destroys it. The
    // bar's procedure is still waiting for this call to return when its window disappears.
    if (msg == WM_VSCROLL && doomed) {
        WinDestroyWindow(doomed);
        doomed = 0;
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(ScrollBar, ABarDestroyedInsideItsNotificationEndsCleanly) {
    ASSERT_TRUE(WinRegisterClass(hab_, tsr::Psz("TestDestroyingOwner"), DestroyingOwner, 0, 0));
    struct Gesture {
        const char* name;
        LONG pressAt, moveTo;  // on the axis
    };
    // The two gestures destroy the bar at different moments: the arrow notifies on the press, the
    // thumb only once it is moved, here to position 5.
    const Gesture gestures[] = {{"arrow click", 5, 5}, {"thumb drag", 20, 54}};
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.name);
        const HWND owner =
            WinCreateWindow(HWND_DESKTOP, tsr::Psz("TestDestroyingOwner"), nullptr, WS_VISIBLE,
                            kOwnerX, kOwnerY, 300, 200, 0, HWND_TOP, 0, nullptr, nullptr);
        SBCDATA data{sizeof(SBCDATA), 0, 0, 10, 0, 0, 0};
        doomed = WinCreateWindow(owner, WC_SCROLLBAR, nullptr, SBS_VERT | WS_VISIBLE, kBarX, kBarY,
                                 16, kLength, owner, HWND_TOP, kId, &data, nullptr);
        // Kept apart because the owner's procedure sets doomed to 0 when it destroys the bar.
        const HWND bar = doomed;
        ASSERT_NE(bar, 0u);
        Pump();
        Press(g.pressAt);
        MoveTo(g.moveTo);
        EXPECT_FALSE(WinIsWindow(hab_, bar));
        // The bar had the capture for the press and must not leave it with a dead window.
        EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
        // Brings the button up again, so that the next gesture starts with a real press.
        Release(g.moveTo);
        WinDestroyWindow(owner);
    }
}

}  // namespace
