// Two threads, each with its own window: they exchange posted and sent
// messages, one message is taken by a dispatch-table handler, and an object
// is dragged from one window to the other with a render request.  The main
// thread plays the user: it moves the pointer and presses the drag button
// through the display's input injection, so the demo runs by itself on the
// headless display.  Every window logs the messages it received.
#include <os2/os2.h>
#include <os2/tsrdisplay.h>
#include <os2/tsrstr.h>
#include <tessera/tessera.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "demo.h"

namespace {

// The demo's own messages.
constexpr unsigned long kGreet = WM_USER + 1;     // main -> target: say hello to the source
constexpr unsigned long kHello = WM_USER + 2;     // target -> source, posted
constexpr unsigned long kQuestion = WM_USER + 3;  // target -> source, sent: answered with 42
constexpr unsigned long kStatus = WM_USER + 4;    // source -> itself, taken by the table
constexpr unsigned long kPing = WM_USER + 5;      // source -> target, sent while a send waits

constexpr long kTimeout = 10000;  // every wait of the demo, in milliseconds
constexpr unsigned short kDragOps = wDragMayDrag | wDragCopyable | wDragMoveable;

const char* MessageName(unsigned long msg) {
    static const struct {
        unsigned long id;
        const char* name;
    } names[] = {{WM_CREATE, "WM_CREATE"},
                 {WM_DESTROY, "WM_DESTROY"},
                 {WM_SHOW, "WM_SHOW"},
                 {WM_MOVE, "WM_MOVE"},
                 {WM_SIZE, "WM_SIZE"},
                 {WM_ACTIVATE, "WM_ACTIVATE"},
                 {WM_SETFOCUS, "WM_SETFOCUS"},
                 {WM_PAINT, "WM_PAINT"},
                 {WM_CLOSE, "WM_CLOSE"},
                 {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
                 {WM_BUTTON2DOWN, "WM_BUTTON2DOWN"},
                 {WM_BUTTON2UP, "WM_BUTTON2UP"},
                 {WM_BEGINDRAG, "WM_BEGINDRAG"},
                 {WM_PRESPARAMCHANGED, "WM_PRESPARAMCHANGED"},
                 {WM_FOCUSCHANGE, "WM_FOCUSCHANGE"},
                 {DM_DRAGOVER, "DM_DRAGOVER"},
                 {DM_DRAGLEAVE, "DM_DRAGLEAVE"},
                 {DM_DROP, "DM_DROP"},
                 {DM_RENDER, "DM_RENDER"},
                 {DM_RENDERCOMPLETE, "DM_RENDERCOMPLETE"},
                 {DM_ENDCONVERSATION, "DM_ENDCONVERSATION"},
                 {kGreet, "GREET (posted by the main thread)"},
                 {kHello, "HELLO (posted)"},
                 {kQuestion, "QUESTION (sent)"},
                 {kStatus, "STATUS (posted)"},
                 {kPing, "PING (sent)"}};
    for (const auto& entry : names)
        if (entry.id == msg) return entry.name;
    return nullptr;
}

// The messages one window received, in order; repeats of one message are
// counted on one line.  Written only by the window's thread, read by the main
// thread after that thread ended.
class MessageLog {
public:
    void Note(unsigned long msg) {
        const char* name = MessageName(msg);
        std::string line = name ? name : "message 0x" + Hex(msg);
        if (!lines_.empty() && lines_.back().text == line) {
            ++lines_.back().count;
            return;
        }
        lines_.push_back({line, 1});
    }
    void Add(const std::string& text) { lines_.push_back({"  " + text, 1}); }

    void Write(std::FILE* out, const char* window) const {
        Report(out, "Window \"%s\" received:\n", window);
        for (const Line& line : lines_)
            if (line.count > 1)
                Report(out, "  %s x%d\n", line.text.c_str(), line.count);
            else
                Report(out, "  %s\n", line.text.c_str());
    }

private:
    struct Line {
        std::string text;
        int count;
    };
    static std::string Hex(unsigned long value) {
        char text[16];
        std::snprintf(text, sizeof text, "%04lX", value);
        return text;
    }
    std::vector<Line> lines_;
};

// What the threads tell the main thread.
struct Signals {
    bEventSemaphore sourceReady, targetReady, answered, dragging, overTarget, rendered;
};

class LoggedWindow : public wWindow {
public:
    LoggedWindow(MessageLog& log, const char* caption, long colour)
        : wWindow(1), log_(log), caption_(caption), colour_(colour) {}
    long Dispatch(wMessage m) override {
        if (!(m.flags & wMsgReflected)) log_.Note(m.msg);
        return wWindow::Dispatch(m);
    }
    // The window in its colour, its caption at the top left.
    void Paint() override {
        if (presSpace == nullptr) return;
        RECTL area{};
        WinQueryWindowRect(GetWindowHandle(), &area);
        presSpace->Erase(wRectl(area.xLeft, area.yBottom, area.xRight, area.yTop), wColor(colour_));
        wTextPen pen(presSpace);
        pen.Display(12, area.yTop - 24, caption_);
    }

protected:
    MessageLog& log_;

private:
    const char* caption_;
    long colour_;
};

// The window the object is dragged from: it offers a text, rendered into
// the file the target names.
class SourceWindow : public LoggedWindow {
public:
    SourceWindow(MessageLog& log, Signals& signals)
        : LoggedWindow(log, "source: drag me", CLR_PALEGRAY),
          signals_(signals),
          image_(square_, 4, 1) {
        SetName("greeting.txt");
        SetTrueType("Plain Text");
        SetDragCapabilities(kDragOps);
        ExchangeMethods()->doInsert(&method_);
        SetDragImage(&image_);
        AddMessageHandler(this, static_cast<wMsgHandler>(&SourceWindow::Status), kStatus, 0);
    }

    long Default(wMessage m) override {
        switch (m.msg) {
            case kHello:
                log_.Add("the target said hello; posting STATUS to itself");
                WinPostMsg(GetWindowHandle(), kStatus, nullptr, nullptr);
                return 0;
            case kQuestion: {
                // Sends to the target while the target waits for this answer.
                HWND target = HWNDFROMMP(m.mp1);
                long pong =
                    static_cast<long>(LONGFROMMR(WinSendMsg(target, kPing, nullptr, nullptr)));
                log_.Add("asked; the target answered PING with " + std::to_string(pong) +
                         "; answering 42");
                return 42;
            }
            default:
                return LoggedWindow::Default(m);
        }
    }

    // The dispatch table's handler: STATUS never reaches Default.
    long Status(wMessage) {
        log_.Add("STATUS taken by the dispatch table's handler");
        return 1;
    }

    long DragOver(wDragInfo* info) override {
        signals_.dragging.Post();  // the drag runs: the pointer may leave
        return LoggedWindow::DragOver(info);
    }

    long Render(wRenderRequest* request) override {
        std::string file = static_cast<const char*>(request->renderToName);
        log_.Add("render " + std::string(static_cast<const char*>(request->method.Format())) +
                 " into " + file);
        std::ofstream(file) << "Hello from the source window\n";
        return PostRenderComplete(request, DMFL_RENDEROK, 0);
    }

    long EndConversation(unsigned long) override {
        log_.Add("the target ended the conversation");
        return 0;
    }

private:
    Signals& signals_;
    wObjectExchange method_{"DRM_FILE", "DRF_TEXT"};
    wPointl square_[4] = {{0, 0}, {16, 0}, {16, 16}, {0, 16}};
    wDragImage image_;
};

// The window the object is dropped on: it asks the source to render the
// text into a file and reads it.
class TargetWindow : public LoggedWindow {
public:
    TargetWindow(MessageLog& log, Signals& signals, std::string file)
        : LoggedWindow(log, "target: drop here", CLR_CYAN),
          signals_(signals),
          file_(std::move(file)) {
        SetDragCapabilities(wDragAcceptsDrops | wDragCopyable | wDragMoveable);
    }

    long Default(wMessage m) override {
        switch (m.msg) {
            case kGreet: {
                HWND source = HWNDFROMMP(m.mp1);
                WinPostMsg(source, kHello, nullptr, nullptr);
                long answer = static_cast<long>(LONGFROMMR(
                    WinSendMsg(source, kQuestion, MPFROMHWND(GetWindowHandle()), nullptr)));
                log_.Add("posted HELLO, sent QUESTION: the answer was " + std::to_string(answer));
                signals_.answered.Post();
                return 0;
            }
            case kPing:
                return 7;
            default:
                return LoggedWindow::Default(m);
        }
    }

    long DragOver(wDragInfo* info) override {
        long reply = LoggedWindow::DragOver(info);
        if (reply != 0) signals_.overTarget.Post();
        return reply;
    }

    long Drop(wDragInfo* info) override {
        wWorkplaceObject* item = info->Item(0);
        if (item == nullptr) return 0;
        log_.Add("dropped: \"" + std::string(static_cast<const char*>(item->GetName())) +
                 "\" of type " + std::string(static_cast<const char*>(item->GetTrueType())));
        SendRenderRequest(item, item->ExchangeMethods()->NativeRMF(), file_.c_str(), 0, DO_COPY);
        return 0;
    }

    void RenderComplete(wWorkplaceObject* item, unsigned short flags) override {
        std::ifstream in(file_);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!text.empty() && text.back() == '\n') text.pop_back();
        log_.Add(std::string("render complete (") + (flags & DMFL_RENDEROK ? "ok" : "failed") +
                 "): \"" + text + "\"");
        SendEndConversation(item);
        FreeDragTransferResources();
        FreeDragInfoResources();
        signals_.rendered.Post();
    }

private:
    Signals& signals_;
    std::string file_;
};

// A thread that owns one window: it makes the window object on itself (a
// window object belongs to the thread that constructs it), creates its
// platform window and runs the message loop until WM_CLOSE ends it.
class WindowThread : public bThread {
public:
    using Factory = std::function<LoggedWindow*(MessageLog&)>;
    WindowThread(wPointl pos, bEventSemaphore& ready, Factory make)
        : pos_(pos), ready_(ready), make_(std::move(make)) {}

    long Run() override {
        std::unique_ptr<LoggedWindow> window(make_(log));
        hwnd = window->CreateWindow(GetDesktopWindow(), 1, pos_, wDimension(kWidth, kHeight),
                                    WS_VISIBLE);
        ready_.Post();
        if (hwnd == 0) return 1;
        Exec();
        return 0;
    }

    static constexpr long kWidth = 320;
    static constexpr long kHeight = 240;
    MessageLog log;
    HWND hwnd = 0;

private:
    wPointl pos_;
    bEventSemaphore& ready_;
    Factory make_;
};

POINTL Centre(const WindowThread& thread) {
    SWP swp{};
    WinQueryWindowPos(thread.hwnd, &swp);
    return {swp.x + swp.cx / 2, swp.y + swp.cy / 2};
}

// Plays the user: presses the drag button on the source, moves until the
// drag runs, moves over the target and releases the button there.
bool DragAcross(const WindowThread& source, const WindowThread& target, Signals& signals) {
    POINTL from = Centre(source), to = Centre(target);
    TsrInjectMouse(from.x, from.y, 0);
    TsrInjectMouse(from.x, from.y, TSR_BUTTON2);
    bool dragging = false;
    for (LONG step = 1; step <= 40 && !dragging; ++step) {
        TsrInjectMouse(from.x + 2 * step, from.y, TSR_BUTTON2);
        dragging = signals.dragging.Wait(250) == 0;
    }
    if (!dragging) return false;
    for (LONG step = 1; step <= 4; ++step)
        TsrInjectMouse(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4,
                       TSR_BUTTON2);
    if (signals.overTarget.Wait(kTimeout) != 0) return false;
    TsrInjectMouse(to.x, to.y, 0);
    return signals.rendered.Wait(kTimeout) == 0;
}

int RunWindows(std::FILE* out, const std::string& outDir, HAB hab) {
    bRegisterThread primary(hab);  // joins the window layer: the desktop and object wrappers
    Signals signals;
    WindowThread source(wPointl(80, 420), signals.sourceReady,
                        [&](MessageLog& log) { return new SourceWindow(log, signals); });
    std::string file = outDir + "/rendered.txt";
    WindowThread target(wPointl(560, 420), signals.targetReady,
                        [&](MessageLog& log) { return new TargetWindow(log, signals, file); });
    if (source.Init("source", nullptr, bMessageQueue, 256 * 1024, &primary) != 0 ||
        signals.sourceReady.Wait(kTimeout) != 0 || source.hwnd == 0 ||
        target.Init("target", nullptr, bMessageQueue, 256 * 1024, &primary) != 0 ||
        signals.targetReady.Wait(kTimeout) != 0 || target.hwnd == 0) {
        Report(out, "the window threads could not be started\n");
        return 1;
    }
    WinPostMsg(target.hwnd, kGreet, MPFROMHWND(source.hwnd), nullptr);
    bool talked = signals.answered.Wait(kTimeout) == 0;
    bool dragged = talked && DragAcross(source, target, signals);
    std::string png = outDir + "/screen.png";
    TsrSnapshot(tsr::Psz(png.c_str()));
    WinPostMsg(source.hwnd, WM_CLOSE, nullptr, nullptr);
    WinPostMsg(target.hwnd, WM_CLOSE, nullptr, nullptr);
    source.Wait();
    target.Wait();
    source.log.Write(out, "source");
    target.log.Write(out, "target");
    if (!talked || !dragged) {
        Report(out, "the %s did not complete\n", talked ? "drag" : "exchange of messages");
        return 1;
    }
    Report(out, "Two windows on two threads: messages exchanged, object dragged and rendered\n");
    int rc = ShowGraphics(outDir);
    return rc != 0 ? rc : ShowWindowOperations(outDir);
}

}  // namespace

int ShowWindows(const std::string& outDir) {
    std::string path = outDir + "/windows.txt";
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) return 1;
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    int rc = hmq != 0 ? RunWindows(out, outDir, hab) : 1;
    if (hmq != 0) WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    std::fclose(out);
    return rc;
}
