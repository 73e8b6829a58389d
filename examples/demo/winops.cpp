// Window operations on the headless screen, one window each, all left
// standing for the last picture:
//  - numbered lines scrolled up a line at a time: each scroll moves the pels
//    and paints only the strip it uncovers, in yellow;
//  - icons drawn normally, half-toned, inverted and stretched, and the wait
//    pointer switched on over them;
//  - a box moved with the mouse through a tracking rectangle;
//  - a message box over them all, answered with the keyboard.
// A second thread plays the user with injected input and takes the pictures
// while the modal loops (the tracking, the message box) run on this thread.
#include <os2/os2.h>
#include <os2/tsrdisplay.h>
#include <os2/tsrstr.h>
#include <tessera/tessera.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <string>

#include "demo.h"

namespace {

constexpr long kTimeout = 5000;          // every wait for the other thread, in milliseconds
constexpr ULONG kPlayed = WM_USER + 20;  // the user's thread is through its part

// A window of this thread that learns when the user's thread is done.
class PartWindow : public wWindow {
public:
    PartWindow() : wWindow(1) {}
    long Default(wMessage m) override {
        if (m.msg != kPlayed) return wWindow::Default(m);
        played = true;
        return 0;
    }
    // The window's rectangle on the desktop.
    wRectl OnDesktop() { return WindowRectangle(1); }

    bool played = false;
};

// Captions in the system font.
void Caption(wPresSpace* ps, long x, long y, const char* text) {
    wTextPen pen(ps);
    pen.SetColor(CLR_NEUTRAL);
    pen.Display(x, y, text);
}

// ---- The user: a thread running one part's input ---------------------------------

class UserThread : public bThread {
public:
    UserThread(PartWindow& window, std::function<void()> part)
        : hwnd_(window.GetWindowHandle()), part_(std::move(part)) {}
    long Run() override {
        part_();
        WinPostMsg(hwnd_, kPlayed, nullptr, nullptr);
        return 0;
    }

private:
    HWND hwnd_;
    std::function<void()> part_;
};

// Polls until ready() holds, for at most kTimeout: what the user waits for
// is drawn by the other thread, which signals nothing.
bool Await(const std::function<bool()>& ready) {
    for (long waited = 0; waited < kTimeout; waited += 10) {
        if (ready()) return true;
        bThread::Sleep(10);
    }
    return ready();
}

// Runs part on a user's thread while this thread does its own work and then
// dispatches messages until that thread is through.
bool Play(PartWindow& window, std::function<void()> part, const std::function<void()>& work) {
    UserThread user(window, std::move(part));
    if (user.Init("user", nullptr, bAnchorBlock, 64 * 1024, bThread::WorkingThread()) != 0)
        return false;
    work();
    HAB hab = WinQueryAnchorBlock(window.GetWindowHandle());
    QMSG qmsg;
    while (!window.played && WinGetMsg(hab, &qmsg, 0, 0, 0)) WinDispatchMsg(hab, &qmsg);
    user.Wait();
    return true;
}

// The colour of a pel of the screen (0xRRGGBB), 0xFFFFFFFF outside it.
ULONG Pel(long x, long y) {
    ULONG rgb = 0;
    return TsrQueryPel(x, y, &rgb) ? rgb : 0xFFFFFFFF;
}

bool Snapshot(const std::string& outDir, const char* name) {
    std::string png = outDir + "/" + name;
    return TsrSnapshot(tsr::Psz(png.c_str()));
}

// ---- Scrolling ------------------------------------------------------------------

// Numbered lines, the first at the top; a scroll moves them up a line and
// paints only the line that comes in at the bottom.
class LinesWindow : public PartWindow {
public:
    static constexpr long kWidth = 460;
    static constexpr long kRow = 20;
    static constexpr long kRows = 16;

    void Paint() override {
        if (presSpace == nullptr) return;
        const wRectl& update = GetUpdateRectangle();
        ++paints_;
        rowsPainted_ = 0;
        for (long row = 0; row < kRows; ++row) {
            long top = (kRows - row) * kRow, bottom = top - kRow;
            if (bottom >= update.yTop || top <= update.yBottom) continue;
            ++rowsPainted_;
            long colour = paints_ > 1 ? CLR_YELLOW : (first_ + row) % 2 ? CLR_PALEGRAY : CLR_WHITE;
            presSpace->Erase(wRectl(0, bottom, kWidth, top), wColor(colour));
            wTextPen pen(presSpace);
            pen.Printf(8, bottom + 5, "Line %ld, drawn by paint %d", first_ + row + 1, paints_);
        }
    }

    // Scrolls up by a line and repaints what was uncovered.
    void ScrollLine() {
        ++first_;
        Scroll(wDimension(0, kRow));
        WinUpdateWindow(GetWindowHandle());
    }

    int RowsPainted() const { return rowsPainted_; }

private:
    long first_ = 0;
    int paints_ = 0;
    int rowsPainted_ = 0;
};

bool ShowScrolling(std::FILE* out, const std::string& outDir, LinesWindow& lines) {
    HWND hwnd = lines.CreateWindow(
        GetDesktopWindow(), 1, wPointl(24, 424),
        wDimension(LinesWindow::kWidth, LinesWindow::kRow * LinesWindow::kRows), WS_VISIBLE);
    if (hwnd == 0) return false;
    WinUpdateWindow(hwnd);
    bool strips = true;
    for (int i = 0; i < 5; ++i) {
        lines.ScrollLine();
        strips = strips && lines.RowsPainted() == 1;
    }
    // The top row now shows line 6 as the first paint drew it: moved there.
    wRectl at = lines.OnDesktop();
    bool moved = Pel(at.xRight - 4, at.yTop - 4) == 0xCCCCCC;  // pale grey
    bool written = Snapshot(outDir, "scroll.png");
    Report(out, "Scrolled up 5 lines: %s; the top row holds line 6 as first drawn: %s\n",
           strips ? "each scroll painted only the one line it uncovered"
                  : "a scroll painted more than the uncovered line",
           moved ? "yes" : "no");
    return written && strips && moved;
}

// ---- Icons and the pointer --------------------------------------------------------

// System icons drawn by the window: the four of message boxes, and the
// program icon normal, half-toned, inverted and stretched.
class IconsWindow : public PartWindow {
public:
    void Paint() override {
        if (presSpace == nullptr) return;
        presSpace->Erase(wRectl(0, 0, 460, 320), wColor(CLR_WHITE));
        Caption(presSpace, 16, 292, "Icons drawn by the window");
        const char* names[] = {"information", "question", "warning", "error"};
        for (int i = 0; i < 4; ++i) {
            long x = 24 + 108 * i;
            messageIcons_[i].Draw(presSpace, wPointl(x + 20, 212), DP_NORMAL);
            Caption(presSpace, x, 188, names[i]);
        }
        const unsigned short flags[] = {DP_NORMAL, DP_HALFTONED, DP_INVERTED};
        const char* ways[] = {"normal", "half-toned", "inverted"};
        for (int i = 0; i < 3; ++i) {
            long x = 24 + 100 * i;
            program_.Draw(presSpace, wPointl(x + 20, 90), flags[i]);
            Caption(presSpace, x, 66, ways[i]);
        }
        program_.Draw(presSpace, wRectl(330, 40, 426, 136));
        Caption(presSpace, 330, 16, "stretched");
    }

private:
    wIcon messageIcons_[4] = {{SPTR_ICONINFORMATION, 0},
                              {SPTR_ICONQUESTION, 0},
                              {SPTR_ICONWARNING, 0},
                              {SPTR_ICONERROR, 0}};
    wIcon program_{SPTR_APPICON, 0};
};

// Dispatches what is queued for this thread.
void DispatchQueued(HWND hwnd) {
    HAB hab = WinQueryAnchorBlock(hwnd);
    QMSG qmsg;
    while (WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &qmsg);
}

bool ShowPointer(std::FILE* out, const std::string& outDir, IconsWindow& icons) {
    HWND hwnd = icons.CreateWindow(GetDesktopWindow(), 1, wPointl(540, 424), wDimension(460, 320),
                                   WS_VISIBLE);
    if (hwnd == 0) return false;
    WinUpdateWindow(hwnd);
    wRectl at = icons.OnDesktop();
    TsrInjectMouse(at.xLeft + 400, at.yBottom + 290, 0);
    DispatchQueued(hwnd);
    HPOINTER arrow = WinQueryPointer(HWND_DESKTOP);
    long on = icons.HourGlass();
    HPOINTER busy = WinQueryPointer(HWND_DESKTOP);
    TsrSnapshotPointer(TRUE);  // from here on the pictures show the pointer
    bool written = Snapshot(outDir, "pointer.png");
    long off = icons.HourGlass();
    bool back = WinQueryPointer(HWND_DESKTOP) == arrow;
    Report(out, "HourGlass: %ld (the wait pointer %s), then %ld (the arrow %s)\n", on,
           busy != arrow ? "is shown" : "did not appear", off, back ? "is back" : "did not return");
    return written && on == 1 && off == 0 && busy != arrow && back;
}

// ---- Tracking ---------------------------------------------------------------------

// A blue box that the mouse moves with a tracking rectangle, showing the
// move pointer meanwhile.
class TrackWindow : public PartWindow {
public:
    static constexpr long kWidth = 976;
    static constexpr long kHeight = 376;

    void Paint() override {
        if (presSpace == nullptr) return;
        presSpace->Erase(wRectl(0, 0, kWidth, kHeight), wColor(CLR_WHITE));
        Caption(presSpace, 16, kHeight - 24, "Press on the blue box and move it");
        presSpace->Erase(box, wColor(CLR_BLUE));
    }

    long ButtonClick(wButtonClickMsg m) override {
        if (m.button != 1 || m.action != 1 || !box.PtInRectangle(wPointl(m.X(), m.Y())))
            return PartWindow::ButtonClick(m);
        wTrackRectangle track(this, nullptr);
        track.border = wDimension(3, 3);
        track.trackRect = box;
        track.trackFlags = TF_MOVE | TF_ALLINBOUNDARY;
        // The move pointer while tracking, the one before it afterwards.
        wIcon move(SPTR_MOVE, 0);
        wPointer* before = ChangePointer(&move);
        tracking.Post();
        completed = track.DoTracking();
        ChangePointer(before);
        if (completed) box = track.trackRect;
        RePaint(1);
        tracked.Post();
        return 1;
    }

    wRectl box{120, 100, 280, 200};
    long completed = 0;
    bEventSemaphore tracking, tracked;
};

// The user presses on the box, moves it by (dx, dy) in steps (a picture half
// way), and lets go.
void MoveBox(TrackWindow& window, const std::string& outDir, long dx, long dy, bool& pictured) {
    wRectl at = window.OnDesktop(), box = window.box;
    long x = at.xLeft + (box.xLeft + box.xRight) / 2, y = at.yBottom + (box.yBottom + box.yTop) / 2;
    TsrInjectMouse(x, y, 0);
    TsrInjectMouse(x, y, TSR_BUTTON1);
    // The tracking rectangle's border inverts the blue box's left edge, and
    // once moved, turns the white ground black.
    long edge = at.xLeft + box.xLeft + 1;
    bool started =
        window.tracking.Wait(kTimeout) == 0 && Await([&] { return Pel(edge, y) != 0x0000FF; });
    for (long step = 1; started && step <= 8; ++step)
        TsrInjectMouse(x + dx * step / 8, y + dy * step / 8, TSR_BUTTON1);
    pictured = started && Await([&] { return Pel(edge + dx, y + dy) == 0; }) &&
               Snapshot(outDir, "track-moving.png");
    TsrInjectMouse(x + dx, y + dy, 0);
    if (window.tracked.Wait(kTimeout) != 0) TsrInjectKey(KC_VIRTUALKEY, 0, VK_ESC);
}

bool ShowTracking(std::FILE* out, const std::string& outDir, TrackWindow& track) {
    HWND hwnd =
        track.CreateWindow(GetDesktopWindow(), 1, wPointl(24, 24),
                           wDimension(TrackWindow::kWidth, TrackWindow::kHeight), WS_VISIBLE);
    if (hwnd == 0) return false;
    WinUpdateWindow(hwnd);
    wRectl before = track.box;
    bool pictured = false;
    if (!Play(
            track, [&] { MoveBox(track, outDir, 400, 60, pictured); }, [] {}))
        return false;
    WinUpdateWindow(hwnd);
    bool written = Snapshot(outDir, "track.png");
    Report(out, "Tracked the box from (%d, %d) to (%d, %d): %s%s\n", before.xLeft, before.yBottom,
           track.box.xLeft, track.box.yBottom, track.completed ? "completed" : "cancelled",
           pictured ? ", pictured while moving" : ", no picture while moving");
    return written && pictured && track.completed && track.box.xLeft == before.xLeft + 400 &&
           track.box.yBottom == before.yBottom + 60;
}

// ---- The message box ----------------------------------------------------------------

// Whether hwnd and every window inside it are painted.
bool Painted(HWND hwnd) {
    if (WinQueryUpdateRect(hwnd, nullptr)) return false;
    for (HWND child = WinQueryWindow(hwnd, QW_TOP); child != 0;
         child = WinQueryWindow(child, QW_NEXT))
        if (!Painted(child)) return false;
    return true;
}

// What the user saw of the message box.  asked is set by this thread once
// the box has answered; the others by the user's thread.
struct BoxSeen {
    std::atomic<bool> asked{false};
    bool shown = false;
    bool pictured = false;
};

// The user waits for a box to be active and painted, takes its picture and
// presses Enter, which chooses the default button.  A box that answers
// without showing (TESSERA_MSGBOX_ANSWER) leaves the user nothing to do.
void AnswerBox(HWND before, const std::string& outDir, BoxSeen& seen) {
    seen.shown = Await([&] {
                     if (seen.asked) return true;
                     HWND box = WinQueryActiveWindow(HWND_DESKTOP);
                     return box != 0 && box != before && Painted(box);
                 }) &&
                 !seen.asked;
    if (!seen.shown) return;
    seen.pictured = Snapshot(outDir, "msgbox.png");
    TsrInjectKey(KC_VIRTUALKEY, 0, VK_NEWLINE);
    TsrInjectKey(KC_VIRTUALKEY | KC_KEYUP, 0, VK_NEWLINE);
}

bool ShowMessageBox(std::FILE* out, const std::string& outDir, LinesWindow& owner) {
    HWND before = WinQueryActiveWindow(HWND_DESKTOP);
    BoxSeen seen;
    unsigned short answer = MBID_ERROR;
    bool played = Play(
        owner, [&] { AnswerBox(before, outDir, seen); },
        [&] {
            wMessageBox box(&owner, "Scroll the lines once more?", "Tessera",
                            MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, 1);
            answer = box.Result();
            seen.asked = true;
        });
    if (answer == MBID_ERROR) {
        Report(out, "A message box could not be shown\n");
        return false;
    }
    if (!seen.shown) {
        Report(out, "A message box answered %u at once, as TESSERA_MSGBOX_ANSWER says\n", answer);
        return played;
    }
    Report(out, "A message box answered with Enter on its default button: %s%s\n",
           answer == MBID_NO ? "No" : "Yes",
           seen.pictured ? ", pictured while shown" : ", no picture while shown");
    return played && seen.pictured && answer == MBID_NO;
}

int RunWindowOperations(std::FILE* out, const std::string& outDir) {
    LinesWindow lines;
    IconsWindow icons;
    TrackWindow track;
    bool shown = ShowScrolling(out, outDir, lines) && ShowPointer(out, outDir, icons) &&
                 ShowTracking(out, outDir, track) && ShowMessageBox(out, outDir, lines);
    for (PartWindow* window : std::initializer_list<PartWindow*>{&lines, &icons, &track})
        if (!window->IsDestroyed()) window->DestroyWindow();
    TsrSnapshotPointer(FALSE);
    if (!shown) {
        Report(out, "the window operations did not all complete\n");
        return 1;
    }
    Report(out,
           "Window operations: scrolled, pointer changed, box tracked, message box answered\n");
    return 0;
}

}  // namespace

int ShowWindowOperations(const std::string& outDir) {
    std::string path = outDir + "/winops.txt";
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) return 1;
    int rc = RunWindowOperations(out, outDir);
    std::fclose(out);
    return rc;
}
