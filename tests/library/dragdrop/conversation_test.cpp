// A whole drag between two window objects of one process, each on its own
// thread, driven by injected mouse and keyboard input: the source's drag,
// the target's drag-over and drop, the render request and its completion,
// the end of the conversation and the release of the drag.
#include <os2/os2.h>
#include <os2/tsrdisplay.h>
#include <tessera/app.h>
#include <tessera/dragdrop.h>
#include <tessera/thread.h>
#include <tessera/window.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using std::chrono::milliseconds;

constexpr long kQuickMs = 100;   // one injected move's wait for its effect
constexpr int kMoveTries = 100;  // injected moves before giving up
constexpr long kStepMs = 5000;   // one step of the conversation
constexpr long kWatchdogMs = 30000;
constexpr int kStack = 1 << 20;

// Both windows are 200 x 150 on the desktop, side by side.
constexpr LONG kSourceX = 100, kSourceY = 100;
constexpr LONG kTargetX = 500, kTargetY = 100;
constexpr LONG kWidth = 200, kHeight = 150;

constexpr char kRenderTo[] = "copy-of-note.txt";
constexpr unsigned short kOperation = DO_COPY;
constexpr long kTargetInfo = 77;

// What the windows' threads report to the test's thread.
class Log {
public:
    template <class Fn>
    void Note(Fn change) {
        {
            std::lock_guard<std::mutex> hold(lock);
            change();
        }
        changed.notify_all();
    }
    // True once ready() holds, false when timeoutMs passed first.
    bool WaitFor(std::function<bool()> ready, long timeoutMs) {
        std::unique_lock<std::mutex> hold(lock);
        return changed.wait_for(hold, milliseconds(timeoutMs), ready);
    }
    template <class Fn>
    auto Read(Fn read) {
        std::lock_guard<std::mutex> hold(lock);
        return read();
    }

private:
    std::mutex lock;
    std::condition_variable changed;
};

// What each side saw; written under the log's lock.
struct SourceSeen {
    int ownDragOvers = 0;
    bool beginDragDone = false;
    long beginDragResult = -1;
    std::vector<std::pair<unsigned long, unsigned long>> emphasis;
    int renders = 0;
    bool renderItemIsSelf = false;
    bool requesterIsTarget = false;
    std::string mechanism, format, renderToName;
    unsigned long targetInfo = 0;
    unsigned short operation = 0;
    long postResult = 0;
    std::vector<unsigned long> endedIds;
};

struct TargetSeen {
    std::vector<wPointl> overPositions;
    unsigned short draggingDuringOver = 0;
    int leaves = 0;
    int drops = 0;
    std::vector<wWorkplaceObject*> dropItems;
    long renderReply = 0;
    std::vector<std::pair<wWorkplaceObject*, unsigned short>> completions;
    long endReply = 0;
    long transferFreed = 0;
    long dragFreed = 0;
    bool finished = false;  // the conversation's end ran
};

// The source: may be dragged, shows a closed polygon, offers text as a file.
class SourceWindow : public wWindow {
public:
    SourceWindow(Log& log, SourceSeen& seen) : wWindow(1), log(log), seen(seen) {
        SetDragCapabilities(0x2);
        SetTrueType("Plain Text");
        SetType("Text");
        SetName("note.txt");
        ExchangeMethods()->Parse("<DRM_OS2FILE,DRF_TEXT>");
        SetDragImage(&image);
    }

    long BeginDrag(wBeginDragMsg m) override {
        long result = wWindow::BeginDrag(m);
        log.Note([&] {
            seen.beginDragDone = true;
            seen.beginDragResult = result;
        });
        return result;
    }
    // The drag passing over the source itself: no drop here.
    long DragOver(wDragInfo*) override {
        log.Note([&] { ++seen.ownDragOvers; });
        return DOR_NODROP;
    }
    // Only source emphasis (kind 0) is recorded: the drag passing over and
    // leaving the source turns its target emphasis on and off as well.
    long Emphasize(unsigned long on, unsigned long kind) override {
        if (kind == 0) log.Note([&] { seen.emphasis.emplace_back(on, kind); });
        return 1;
    }
    long Render(wRenderRequest* request) override {
        log.Note([&] {
            ++seen.renders;
            seen.renderItemIsSelf = request->item == this;
            seen.requesterIsTarget =
                request->requester && request->requester->GetWindowHandle() == peer;
            seen.mechanism = static_cast<const char*>(request->method.Mechanism());
            seen.format = static_cast<const char*>(request->method.Format());
            seen.renderToName = static_cast<const char*>(request->renderToName);
            seen.targetInfo = request->targetInfo;
            seen.operation = request->operation;
        });
        long posted = PostRenderComplete(request, DMFL_RENDEROK, 0);
        log.Note([&] { seen.postResult = posted; });
        return 1;
    }
    long EndConversation(unsigned long itemID) override {
        log.Note([&] { seen.endedIds.push_back(itemID); });
        return 1;
    }

    HWND peer = 0;  // the target's window

private:
    Log& log;
    SourceSeen& seen;
    wPointl outline[4] = {wPointl(0, 0), wPointl(20, 0), wPointl(20, 30), wPointl(0, 30)};
    wDragImage image{outline, 4, 1};
};

// How the target treats a drag.
struct TargetRole {
    bool accepts = true;         // its drag-over allows a drop
    bool releaseAtDrop = false;  // it releases the drag once it asked for the renderings
};

// The target: accepts drops (unless told to refuse), asks for a rendering of
// every dropped item and ends the conversation when it is complete.
class TargetWindow : public wWindow {
public:
    TargetWindow(Log& log, TargetSeen& seen, TargetRole role)
        : wWindow(1), log(log), seen(seen), releaseAtDrop(role.releaseAtDrop) {
        SetDragCapabilities(role.accepts ? 0x4 : 0);
    }

    long DragOver(wDragInfo* info) override {
        log.Note([&] {
            seen.overPositions.push_back(info->Position());
            seen.draggingDuringOver = IsAppDragging();
        });
        return wWindow::DragOver(info);
    }
    long DragLeave(wDragInfo* info) override {
        log.Note([&] { ++seen.leaves; });
        return wWindow::DragLeave(info);
    }
    long Drop(wDragInfo* info) override {
        std::vector<wWorkplaceObject*> items;
        for (unsigned short i = 0; i < info->Count(); ++i) items.push_back(info->Item(i));
        log.Note([&] {
            ++seen.drops;
            seen.dropItems = items;
        });
        wObjectExchange method("DRM_OS2FILE", "DRF_TEXT");
        long reply = 0;
        for (wWorkplaceObject* item : items)
            reply = SendRenderRequest(item, &method, kRenderTo, kTargetInfo, kOperation);
        long released = releaseAtDrop ? FreeDragInfoResources() : 0;
        log.Note([&] {
            seen.renderReply = reply;
            seen.dragFreed = released;
        });
        return 1;
    }
    // Ends the conversation and releases the transfer, and the drag unless
    // the drop did.
    void RenderComplete(wWorkplaceObject* item, unsigned short flags) override {
        log.Note([&] { seen.completions.emplace_back(item, flags); });
        long ended = item ? SendEndConversation(item) : 0;
        long transfer = item ? item->FreeDragTransferResources() : 0;
        long drag = releaseAtDrop ? 0 : FreeDragInfoResources();
        log.Note([&] {
            seen.endReply = ended;
            seen.transferFreed = transfer;
            if (!releaseAtDrop) seen.dragFreed = drag;
            seen.finished = true;
        });
    }

private:
    Log& log;
    TargetSeen& seen;
    bool releaseAtDrop;
};

// A thread with a queue that runs one window object until WM_QUIT.
class WindowThread : public bThread {
public:
    WindowThread(std::function<std::unique_ptr<wWindow>()> make, LONG x, LONG y)
        : bThread(), make(std::move(make)), x(x), y(y) {}

    long Run() override {
        std::unique_ptr<wWindow> window = make();
        object = window.get();
        hwnd = static_cast<HWND>(window->CreateWindow(pDesktopWindow, 1, wPointl(x, y),
                                                      wDimension(kWidth, kHeight), WS_VISIBLE));
        ready.Post();
        if (hwnd) Exec();
        window.reset();
        finished.Post();
        return 0;
    }

    std::function<std::unique_ptr<wWindow>()> make;
    LONG x, y;
    bool started = false;  // Init started the thread
    wWindow* object = nullptr;
    HWND hwnd = 0;
    bEventSemaphore ready;
    bEventSemaphore finished;
};

// Injects ESC, lets the buttons go and ends both windows' loops when the
// test has not finished within its bound, so that no wait of it hangs.
class Watchdog {
public:
    explicit Watchdog(std::vector<HWND> windows)
        : windows(std::move(windows)), runner([this] { watch(); }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> hold(lock);
            stopped = true;
        }
        changed.notify_all();
        runner.join();
    }
    bool Fired() const { return fired; }

private:
    void watch() {
        std::unique_lock<std::mutex> hold(lock);
        if (changed.wait_for(hold, milliseconds(kWatchdogMs), [this] { return stopped; })) return;
        fired = true;
        TsrInjectKey(KC_VIRTUALKEY, 0, VK_ESC);
        POINTL at{0, 0};
        WinQueryPointerPos(HWND_DESKTOP, &at);
        TsrInjectMouse(at.x, at.y, 0);
        for (HWND hwnd : windows) WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
    }

    std::vector<HWND> windows;
    std::mutex lock;
    std::condition_variable changed;
    bool stopped = false;
    std::atomic<bool> fired{false};
    std::thread runner;
};

LONG CentreX(LONG x) { return x + kWidth / 2; }
LONG CentreY(LONG y) { return y + kHeight / 2; }

class DragConversation : public testing::Test {
protected:
    void SetUp() override {
        hab = WinInitialize(0);
        ASSERT_NE(hab, 0u);
        hmq = WinCreateMsgQueue(hab, 0);
        ASSERT_NE(hmq, 0u);
        registered = new bRegisterThread(hab);
        ASSERT_NE(pDesktopWindow, nullptr);
    }
    void TearDown() override {
        watchdog.reset();
        for (WindowThread* thread : {source.get(), target.get()})
            if (thread) stop(*thread);
        source.reset();
        target.reset();
        wmUnInitThread();
        delete registered;
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    }

    // Starts both windows' threads and the watchdog.
    void Open(TargetRole role) {
        source = std::make_unique<WindowThread>(
            [this] { return std::make_unique<SourceWindow>(log, sourceSeen); }, kSourceX, kSourceY);
        target = std::make_unique<WindowThread>(
            [this, role] { return std::make_unique<TargetWindow>(log, targetSeen, role); },
            kTargetX, kTargetY);
        for (WindowThread* thread : {source.get(), target.get()}) {
            ASSERT_EQ(thread->Init("drag window", nullptr, bMessageQueue, kStack), 0u);
            thread->started = true;
            ASSERT_EQ(thread->ready.Wait(kStepMs), 0u);
            ASSERT_NE(thread->hwnd, 0u);
        }
        static_cast<SourceWindow*>(source->object)->peer = target->hwnd;
        watchdog = std::make_unique<Watchdog>(std::vector<HWND>{source->hwnd, target->hwnd});
    }

    // Injects moves alternating between two neighbouring points until done()
    // holds; answers the last point moved to, or (-1, -1) when it never held.
    POINTL MoveUntil(LONG x, LONG y, ULONG buttons, std::function<bool()> done) {
        for (int i = 0; i < kMoveTries; ++i) {
            POINTL at{x + (i % 2), y};
            if (!TsrInjectMouse(at.x, at.y, buttons)) break;
            if (log.WaitFor(done, kQuickMs)) return at;
        }
        return POINTL{-1, -1};
    }

    // Presses button 2 on the source and drags until the source's own drag
    // passes over it.
    bool StartDrag() {
        LONG x = CentreX(kSourceX), y = CentreY(kSourceY);
        if (!TsrInjectMouse(x, y, 0) || !TsrInjectMouse(x, y, TSR_BUTTON2)) return false;
        POINTL at =
            MoveUntil(x + 10, y, TSR_BUTTON2, [this] { return sourceSeen.ownDragOvers > 0; });
        return at.x >= 0;
    }

    // Drags over the target until it has seen a drag-over.
    POINTL OverTarget() {
        return MoveUntil(CentreX(kTargetX), CentreY(kTargetY), TSR_BUTTON2,
                         [this] { return !targetSeen.overPositions.empty(); });
    }

    // Ends the thread's loop and waits for its body to finish.
    void stop(WindowThread& thread) {
        if (!thread.started) return;
        if (thread.hwnd) WinPostMsg(thread.hwnd, WM_QUIT, nullptr, nullptr);
        if (thread.finished.Wait(kStepMs) == 0)
            thread.Wait();
        else
            ADD_FAILURE() << "a window thread did not end";
    }

    HAB hab = 0;
    HMQ hmq = 0;
    bApp app;
    bThread* registered = nullptr;
    Log log;
    SourceSeen sourceSeen;
    TargetSeen targetSeen;
    std::unique_ptr<WindowThread> source;
    std::unique_ptr<WindowThread> target;
    std::unique_ptr<Watchdog> watchdog;
};

using Calls = std::vector<std::pair<unsigned long, unsigned long>>;

// When the target releases the drag: once the renderings are complete, or
// at the drop, before their completions arrive (which still name the item
// through its drag record).
enum class Release { AtCompletion, AtDrop };

class DroppedDrag : public DragConversation, public testing::WithParamInterface<Release> {};

TEST_P(DroppedDrag, RendersEndsTheConversationAndReleasesTheDrag) {
    Open(TargetRole{true, GetParam() == Release::AtDrop});
    ASSERT_TRUE(StartDrag());
    POINTL over = OverTarget();
    ASSERT_GE(over.x, 0) << "the target saw no drag-over";
    EXPECT_EQ(log.Read([this] { return targetSeen.draggingDuringOver; }), 1u);
    ASSERT_TRUE(TsrInjectMouse(over.x, over.y, 0));
    ASSERT_TRUE(
        log.WaitFor([this] { return targetSeen.finished && sourceSeen.beginDragDone; }, kStepMs));
    EXPECT_FALSE(watchdog->Fired());

    auto* sourceObject = static_cast<wWorkplaceObject*>(source->object);
    log.Read([&] {
        // Every drag-over position is the desktop point in the target's window.
        for (const wPointl& at : targetSeen.overPositions) {
            EXPECT_EQ(at.y, CentreY(kTargetY) - kTargetY);
            EXPECT_TRUE(at.x == CentreX(kTargetX) - kTargetX ||
                        at.x == CentreX(kTargetX) + 1 - kTargetX)
                << at.x;
        }
        EXPECT_EQ(sourceSeen.beginDragResult, 1);
        EXPECT_EQ(targetSeen.drops, 1);
        EXPECT_EQ(targetSeen.dropItems, std::vector<wWorkplaceObject*>{sourceObject});
        EXPECT_EQ(targetSeen.leaves, 0);

        EXPECT_EQ(sourceSeen.renders, 1);
        EXPECT_TRUE(sourceSeen.renderItemIsSelf);
        EXPECT_TRUE(sourceSeen.requesterIsTarget);
        EXPECT_EQ(sourceSeen.mechanism, "DRM_OS2FILE");
        EXPECT_EQ(sourceSeen.format, "DRF_TEXT");
        EXPECT_EQ(sourceSeen.renderToName, kRenderTo);
        EXPECT_EQ(sourceSeen.targetInfo, static_cast<unsigned long>(kTargetInfo));
        EXPECT_EQ(sourceSeen.operation, kOperation);
        EXPECT_EQ(sourceSeen.postResult, 1);
        EXPECT_EQ(targetSeen.renderReply, 1);

        using Completion = std::pair<wWorkplaceObject*, unsigned short>;
        EXPECT_EQ(targetSeen.completions,
                  std::vector<Completion>{Completion(sourceObject, DMFL_RENDEROK)});
        EXPECT_EQ(sourceSeen.endedIds,
                  std::vector<unsigned long>{reinterpret_cast<uintptr_t>(sourceObject)});
        EXPECT_EQ(targetSeen.endReply, 1);
        EXPECT_EQ(targetSeen.transferFreed, 1);
        EXPECT_EQ(targetSeen.dragFreed, 1);
        // Source emphasis stays after a drop.
        EXPECT_EQ(sourceSeen.emphasis, (Calls{{1, 0}}));
    });
    EXPECT_EQ(AppPointer()->GetObject("__WorkplaceObjectList"), nullptr);
    EXPECT_EQ(IsAppDragging(), 0u);
}

INSTANTIATE_TEST_SUITE_P(DragConversation, DroppedDrag,
                         testing::Values(Release::AtCompletion, Release::AtDrop),
                         [](const testing::TestParamInfo<Release>& info) {
                             return info.param == Release::AtDrop ? std::string("AtDrop")
                                                                  : std::string("AtCompletion");
                         });

// How a drag ends without a drop.
enum class Cancel { Escape, RefusingTarget };

class CancelledDrag : public DragConversation, public testing::WithParamInterface<Cancel> {};

TEST_P(CancelledDrag, ReleasesTheDragAndTurnsSourceEmphasisOff) {
    Open(TargetRole{GetParam() != Cancel::RefusingTarget, false});
    ASSERT_TRUE(StartDrag());
    POINTL over = OverTarget();
    ASSERT_GE(over.x, 0) << "the target saw no drag-over";
    if (GetParam() == Cancel::Escape) {
        // The press gave the source the focus: the key reaches its drag.
        ASSERT_TRUE(TsrInjectKey(KC_VIRTUALKEY, 0, VK_ESC));
        ASSERT_TRUE(log.WaitFor([this] { return sourceSeen.beginDragDone; }, kStepMs));
        ASSERT_TRUE(TsrInjectMouse(over.x, over.y, 0));
    } else {
        ASSERT_TRUE(TsrInjectMouse(over.x, over.y, 0));
        ASSERT_TRUE(log.WaitFor([this] { return sourceSeen.beginDragDone; }, kStepMs));
    }
    EXPECT_FALSE(watchdog->Fired());
    log.Read([this] {
        // Not dropped: the answer is that of the source releasing the drag.
        EXPECT_EQ(sourceSeen.beginDragResult, 1);
        EXPECT_EQ(targetSeen.drops, 0);
        EXPECT_EQ(targetSeen.leaves, 1);
        EXPECT_EQ(sourceSeen.renders, 0);
        EXPECT_EQ(sourceSeen.emphasis, (Calls{{1, 0}, {0, 0}}));
    });
    EXPECT_EQ(AppPointer()->GetObject("__WorkplaceObjectList"), nullptr);
    EXPECT_EQ(IsAppDragging(), 0u);
}

INSTANTIATE_TEST_SUITE_P(DragConversation, CancelledDrag,
                         testing::Values(Cancel::Escape, Cancel::RefusingTarget),
                         [](const testing::TestParamInfo<Cancel>& info) {
                             return info.param == Cancel::Escape ? std::string("Escape")
                                                                 : std::string("RefusingTarget");
                         });

}  // namespace
