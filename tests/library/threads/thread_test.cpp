// Thread objects: start-up, results, the chain, conditions and their
// handlers, exceptions, suspension, ending, waits and priorities.
#include <os2/doscalls.h>
#include <os2/pmwin.h>
#include <tessera/thread.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <string>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "child.h"
#include "library/threads/heapcheck.h"
#include "waits.h"

namespace {

using tsrtest::RequireReady;
using tsrtest::WaitUntil;

// Passed to Init as a positive size. NegativeResultAndCommittedStack passes the same number
// negated, and the thread then carries the commitStack flag.
constexpr int stackSize = 256 * 1024;
constexpr long boundMs = tsrtest::boundMs;

// A thread whose body is given by the test.
class BodyThread : public bThread {
public:
    using Body = std::function<long(BodyThread&)>;
    // The bodies in these tests mostly capture locals by reference, so the test must wait for the
    // thread before those locals go out of scope.
    explicit BodyThread(Body b) : body(std::move(b)) {}
    long Run() override { return body(*this); }

private:
    Body body;
};

// Waits, bounded, until the platform thread of t has ended.
void Finish(bThread& t) {
    // The wait takes no time limit itself, so it runs on a helper thread and the test thread
    // bounds it through RequireReady. The object must stay alive until then, because the lambda
    // holds it by reference.
    auto ended = std::async(std::launch::async, [&t] { return t.Wait(); });
    RequireReady(ended, "the thread under test");
    EXPECT_EQ(ended.get(), 0u);
}

// Waits, bounded, until the platform thread tid has ended.
void FinishId(TID tid) {
    // Works from the id alone, for threads whose object is already destroyed. DosWaitThread writes
    // through the pointer it gets, and the captured tid is const inside the lambda, hence the
    // local copy.
    auto ended = std::async(std::launch::async, [tid] {
        TID id = tid;
        return DosWaitThread(&id, DCWW_WAIT);
    });
    RequireReady(ended, "the thread under test");
    EXPECT_EQ(ended.get(), 0u);
}

// Records the conditions handed to it.
struct Recorder : bEventListener {
    // Copies the first argument into a string of its own, so the record does not depend on the
    // condition afterwards. The working thread is noted because a parent's handler runs on the
    // thread that raised the condition, not on the parent's.
    long Take(bCondition* c) {
        char* first = nullptr;
        c->ArgPointers(&first, 1);
        ids.push_back(c->Id());
        arguments.push_back(first);
        threads.push_back(bThread::WorkingThread());
        return 0;
    }
    std::vector<unsigned short> ids;
    std::vector<std::string> arguments;
    std::vector<bThread*> threads;
};

// A member pointer of Recorder converted to one of its base class. It may only be called on an
// object that really is a Recorder, so register it together with one.
const bConditionFn take = static_cast<bConditionFn>(&Recorder::Take);

// The test's own thread, registered with the library.
class ThreadTest : public ::testing::Test {
protected:
    // Zero is the anchor block: the object registers the thread without joining the window layer.
    // It is declared before recorder, so it is constructed first and destroyed last.
    bRegisterThread self{0};
    Recorder recorder;
};

// ---- Start-up, results and the chain -----------------------------------------

TEST_F(ThreadTest, RegisteredThreadIsThePrimaryThreadAndIsFound) {
    // The id is 1 because gtest runs the test body on the first thread of the process.
    EXPECT_EQ(bThread::WorkingThread(), &self);
    EXPECT_TRUE(self.IsPrimaryThread());
    EXPECT_STREQ(self.Name(), "RegisterThread");
    EXPECT_EQ(self.ThreadId(), 1u);
    EXPECT_EQ(self.AnchorBlock(), 0u);
    EXPECT_EQ(self.Run(), 0);
}

TEST_F(ThreadTest, UnregisteredThreadHasNoObject) {
    // The async thread was neither started by the library nor registered, so the look-up must
    // answer null there even though self exists on the test thread.
    auto found = std::async(std::launch::async, [] { return bThread::WorkingThread(); });
    RequireReady(found, "the look-up");
    EXPECT_EQ(found.get(), nullptr);
}

TEST_F(ThreadTest, InitReturnsWhenTheNewThreadRuns) {
    // Holds the body inside Run until the checks below are done. Without it the thread could end
    // first, and IsAlive and the refused second Init would depend on timing.
    bEventSemaphore go;
    std::atomic<bThread*> seen{nullptr};
    BodyThread t([&](BodyThread&) {
        seen = bThread::WorkingThread();
        // 0x12345 does not fit 16 bits, so Result must show 0x2345. If the post never comes, the
        // bounded wait lets the body return -1 and the check of the result fails.
        return go.Wait(boundMs) == 0 ? 0x12345L : -1L;
    });
    int arg = 0;
    EXPECT_EQ(t.Init("worker", &arg, bNoResources, stackSize, &self), 0u);
    EXPECT_TRUE(t.IsAlive());
    EXPECT_NE(t.ThreadId(), 0u);
    EXPECT_NE(t.ThreadId(), self.ThreadId());
    EXPECT_EQ(bThread::chain.Find(t.ThreadId()), &t);
    EXPECT_STREQ(t.Name(), "worker");
    EXPECT_EQ(t.Argument(), &arg);
    EXPECT_EQ(t.Parent(), &self);
    EXPECT_FALSE(t.IsPrimaryThread());
    // Init on a running object is refused with 170 before it changes anything visible: the name
    // stays "worker".
    EXPECT_EQ(t.Init("again", nullptr, bNoResources, stackSize), 170u);  // it runs
    EXPECT_STREQ(t.Name(), "worker");
    go.Post();
    Finish(t);
    EXPECT_FALSE(t.IsAlive());
    EXPECT_EQ(seen.load(), &t);
    EXPECT_EQ(t.Result(), 0x2345);  // the low 16 bits of Run's result
}

TEST_F(ThreadTest, NegativeResultAndCommittedStack) {
    // The low 16 bits of -2 are 0xFFFE; Result reads them as a signed value, which gives -2 again.
    BodyThread t([](BodyThread&) { return -2L; });
    EXPECT_EQ(t.Init("committed", nullptr, bNoResources, -stackSize), 0u);
    Finish(t);
    EXPECT_EQ(t.Result(), -2);
    EXPECT_EQ(t.Flags() & bThread::commitStack, bThread::commitStack);
}

TEST_F(ThreadTest, ObjectRunsAgainAfterItsThreadEnded) {
    std::atomic<int> runs{0};
    // Each run returns a new number, so comparing Result with the round shows both that the body
    // ran again and that the earlier result was replaced.
    BodyThread t([&](BodyThread&) { return static_cast<long>(++runs); });
    for (int round = 1; round <= 3; ++round) {
        ASSERT_EQ(t.Init("again", nullptr, bNoResources, stackSize), 0u);
        Finish(t);
        EXPECT_EQ(t.Result(), round);
    }
    // The object is in the chain once.
    std::pair<bThread*, int> count{&t, 0};
    // Counts every match instead of using Find, which would not reveal a second entry left by a
    // repeated Init. The comparison adds 0 or 1 for each entry.
    bThread::chain.Iterate(
        [](void* data, void* arg) -> void* {
            auto* c = static_cast<std::pair<bThread*, int>*>(arg);
            c->second += data == c->first;
            return nullptr;
        },
        &count);
    EXPECT_EQ(count.second, 1);
}

// Two threads starting threads at once each get their own start signal.
TEST_F(ThreadTest, ConcurrentStartsDoNotShareTheStartSignal) {
    constexpr int children = 20;
    // Runs on both starter threads at once, so 40 children are started in two interleaved series.
    // A start signal meant for the other starter could release Init too early, before the child
    // has its id or its place in the chain; such a child is not counted in good.
    auto starter = [](BodyThread&) {
        long good = 0;
        for (int i = 0; i < children; ++i) {
            BodyThread child([](BodyThread&) { return 0L; });
            child.Init("child", nullptr, bNoResources, stackSize);
            // The child's body returns at once, so this may run after the child has ended. The
            // check therefore relies on the id and the chain entry outlasting the thread.
            if (child.ThreadId() != 0 && bThread::chain.Find(child.ThreadId()) == &child) ++good;
            // The child object is a local of the loop; waiting here lets its thread end by itself
            // before the destructor runs.
            child.Wait();
        }
        return good;
    };
    BodyThread a(starter), b(starter);
    ASSERT_EQ(a.Init("starter a", nullptr, bNoResources, stackSize), 0u);
    ASSERT_EQ(b.Init("starter b", nullptr, bNoResources, stackSize), 0u);
    Finish(a);
    Finish(b);
    EXPECT_EQ(a.Result(), children);
    EXPECT_EQ(b.Result(), children);
}

TEST_F(ThreadTest, ThreadWithMessageQueueRunsItsMessageLoop) {
    BodyThread t([](BodyThread& me) {
        // Exec returns 0 after WM_QUIT, so the body returns 7. The -1 would show that the loop
        // flag was still set after the loop had ended.
        long r = me.Exec();
        return me.IsInMsgLoop() ? -1L : r + 7;
    });
    ASSERT_EQ(t.Init("looper", nullptr, bMessageQueue, stackSize), 0u);
    EXPECT_NE(t.AnchorBlock(), 0u);
    EXPECT_NE(t.MessageQueue(), 0u);
    EXPECT_EQ(t.Flags() & (bThread::usesWindows | bThread::ownsQueue),
              bThread::usesWindows | bThread::ownsQueue);
    // Init returns once the thread runs, which can be before it has entered Exec, so the flag has
    // to be polled.
    ASSERT_TRUE(WaitUntil([&] { return t.IsInMsgLoop() != 0; }));
    EXPECT_TRUE(WinPostQueueMsg(t.MessageQueue(), WM_QUIT, nullptr, nullptr));
    Finish(t);
    EXPECT_EQ(t.Result(), 7);
}

// ---- The window layer's hooks --------------------------------------------------------

struct HookCall {
    unsigned long hab;
    unsigned long withWrappers;
    bThread* thread;
};
// Global because the hooks are free functions with no object to write to. They are filled on the
// thread that calls the hook and have no lock, so read them only after Init or Finish has ordered
// the two threads.
std::vector<HookCall> initCalls;
std::vector<std::pair<bThread*, short>> quitCalls;

// Noting the working thread shows that the library can already find the thread object when it
// calls this hook.
void RecordInit(unsigned long hab, unsigned long withWrappers) {
    initCalls.push_back({hab, withWrappers, bThread::WorkingThread()});
}

// Ends the message loop of the thread as the window layer does.
void RecordQuit(bThread* thread, wWindow** chainHead, short what, unsigned long) {
    // The tests see two values of what: 1 for a Quit of a thread that has windows, and 2 for the
    // end of a thread that has window classes. Only the first, with the address of the thread's
    // own firstWindow, posts WM_QUIT; the second is just recorded.
    quitCalls.emplace_back(thread, what);
    if (what == 1 && chainHead == &thread->firstWindow)
        WinPostQueueMsg(static_cast<HMQ>(thread->MessageQueue()), WM_QUIT, nullptr, nullptr);
}

class HookTest : public ThreadTest {
protected:
    // The fixture's self is constructed before this runs, under the earlier hooks, so it leaves no
    // entry in initCalls. The lists are cleared because they outlive each test.
    void SetUp() override {
        initCalls.clear();
        quitCalls.clear();
        bWindowHooks = {RecordInit, nullptr, RecordQuit};
    }
    // Runs before the fixture's members are destroyed, so the destructor of self already sees the
    // earlier hooks again.
    void TearDown() override { bWindowHooks = saved; }

    // Initialised when the fixture is constructed, which is before SetUp replaces the hooks.
    bWindowLayerHooks saved = bWindowHooks;
};

TEST_F(HookTest, NewThreadWithQueueInitialisesTheWindowLayerBeforeInitReturns) {
    BodyThread t([](BodyThread&) { return 0L; });
    ASSERT_EQ(t.Init("windowed", nullptr, bMessageQueue, stackSize), 0u);
    // Checked before Finish on purpose: the entry must be there as soon as Init returns.
    // withWrappers is 0 for a thread the library starts, and 1 for a registered one in the test
    // further down.
    ASSERT_EQ(initCalls.size(), 1u);
    EXPECT_EQ(initCalls[0].hab, t.AnchorBlock());
    EXPECT_EQ(initCalls[0].withWrappers, 0u);
    EXPECT_EQ(initCalls[0].thread, &t);
    Finish(t);
    EXPECT_TRUE(quitCalls.empty());  // it registered no window class
}

TEST_F(HookTest, AnchorBlockAloneDoesNotInitialiseTheWindowLayer) {
    BodyThread t([](BodyThread&) { return 0L; });
    // An anchor block without a message queue is not enough for the init hook to be called.
    ASSERT_EQ(t.Init("anchored", nullptr, bAnchorBlock, stackSize), 0u);
    Finish(t);
    EXPECT_TRUE(initCalls.empty());
}

TEST_F(HookTest, RegisteredThreadJoinsTheWindowLayerWithItsAnchorBlock) {
    {
        // The inner scope destroys this object before the next one is registered, so the empty
        // initCalls covers its whole life.
        bRegisterThread none(0);
        EXPECT_EQ(none.Flags() & bThread::usesWindows, 0u);
    }
    EXPECT_TRUE(initCalls.empty());
    // 77 is only a value to recognise: it must come back from AnchorBlock and reach the hook
    // unchanged.
    bRegisterThread joined(77);
    EXPECT_EQ(joined.AnchorBlock(), 77u);
    EXPECT_EQ(joined.Flags() & bThread::usesWindows, bThread::usesWindows);
    ASSERT_EQ(initCalls.size(), 1u);
    EXPECT_EQ(initCalls[0].hab, 77u);
    EXPECT_EQ(initCalls[0].withWrappers, 1u);
}

TEST_F(HookTest, QuitForAThreadInItsMessageLoopWithWindowsEndsTheLoop) {
    int window = 0;
    BodyThread t([&](BodyThread& me) {
        // The address of an int serves as a non-null window pointer. Having a window in the loop
        // is what makes Quit go through the hook instead of killing the thread.
        me.firstWindow = reinterpret_cast<wWindow*>(&window);
        long r = me.Exec();
        // Cleared before the thread ends, so that no window is left then and the Quit stays the
        // only call recorded. Exec gives 0, so the body returns 5.
        me.firstWindow = nullptr;
        return r + 5;
    });
    ASSERT_EQ(t.Init("looping", nullptr, bMessageQueue, stackSize), 0u);
    ASSERT_TRUE(WaitUntil([&] { return t.IsInMsgLoop() != 0; }));
    t.Quit(0);
    Finish(t);
    EXPECT_EQ(t.Result(), 5);  // not killed: its loop ended and the body went on
    ASSERT_EQ(quitCalls.size(), 1u);
    EXPECT_EQ(quitCalls[0], std::make_pair(static_cast<bThread*>(&t), short{1}));
}

TEST_F(HookTest, ThreadWithWindowClassesTellsTheWindowLayerItEnds) {
    int classes = 0;
    BodyThread t([&](BodyThread& me) {
        // A non-null class list alone makes the library call the quit hook, with 2, when the
        // thread ends. Nobody called Quit here, and the value is never used as a real class by the
        // test.
        me.windowClasses = reinterpret_cast<wWindowClass*>(&classes);
        return 0L;
    });
    ASSERT_EQ(t.Init("classes", nullptr, bMessageQueue, stackSize), 0u);
    Finish(t);
    ASSERT_EQ(quitCalls.size(), 1u);
    EXPECT_EQ(quitCalls[0], std::make_pair(static_cast<bThread*>(&t), short{2}));
}

// ---- Ending ----------------------------------------------------------------------

TEST_F(ThreadTest, QuitInTheBodyEndsTheThreadThere) {
    std::atomic<bool> after{false};
    BodyThread t([&](BodyThread& me) {
        me.Quit(0);
        // Reached only if Quit returned. On the thread's own object it must not, so after stays
        // false and Result is the 0 given to Quit, not 99.
        after = true;
        return 99L;
    });
    ASSERT_EQ(t.Init("quitter", nullptr, bNoResources, stackSize), 0u);
    Finish(t);
    EXPECT_FALSE(after.load());
    EXPECT_FALSE(t.IsAlive());
    EXPECT_EQ(t.Result(), 0);
}

TEST_F(ThreadTest, QuitWithDeleteSelfDestroysTheObject) {
    struct Doomed : bThread {
        Doomed(std::atomic<bool>& d, std::atomic<TID>& i) : destroyed(d), id(i) {}
        ~Doomed() override { destroyed = true; }
        long Run() override {
            // Published before Quit, because Quit(1) destroys the object and the test then has
            // nothing but this id to wait on.
            id = static_cast<TID>(ThreadId());
            Quit(1);
            return 0;
        }
        // References to the test's locals, so the destructor's mark and the id can still be read
        // when the object is gone.
        std::atomic<bool>& destroyed;
        std::atomic<TID>& id;
    };
    std::atomic<bool> destroyed{false};
    std::atomic<TID> id{0};
    // From Init on, the thread owns the object and may destroy it at any moment. The test must not
    // touch or delete t after Init has returned.
    auto* t = new Doomed(destroyed, id);
    ASSERT_EQ(t->Init("doomed", nullptr, bNoResources, stackSize), 0u);
    ASSERT_TRUE(WaitUntil([&] { return id.load() != 0; }));
    FinishId(id.load());
    EXPECT_TRUE(destroyed.load());
}

TEST_F(ThreadTest, BodyThatDestroysItsObjectEndsWhenItReturns) {
    struct SelfDestroying : bThread {
        SelfDestroying(std::atomic<int>& s, std::atomic<TID>& i) : steps(s), id(i) {}
        ~SelfDestroying() override { ++steps; }
        long Run() override {
            // Bound before the delete: it refers straight to the test's counter, whereas reaching
            // steps through this afterwards would read a destroyed object.
            std::atomic<int>& progress = steps;
            id = static_cast<TID>(ThreadId());
            // Deleting the object from its own thread does not end the thread at that point,
            // unlike deleting it from another thread. Steps reaches 2 shows this: one from the
            // destructor and one from the line after the delete.
            delete this;
            ++progress;  // the body goes on after the object is gone
            return 0;
        }
        std::atomic<int>& steps;
        std::atomic<TID>& id;
    };
    std::atomic<int> steps{0};
    std::atomic<TID> id{0};
    ASSERT_EQ((new SelfDestroying(steps, id))->Init("self", nullptr, bMessageQueue, stackSize), 0u);
    ASSERT_TRUE(WaitUntil([&] { return id.load() != 0; }));
    FinishId(id.load());
    EXPECT_EQ(steps.load(), 2);
    EXPECT_EQ(bThread::chain.Find(id.load()), nullptr);
}

TEST_F(ThreadTest, QuitForAnotherThreadKillsIt) {
    bEventSemaphore never;
    BodyThread t([&](BodyThread&) {
        never.Wait(boundMs);
        return 1L;
    });
    ASSERT_EQ(t.Init("victim", nullptr, bNoResources, stackSize), 0u);
    // Called from another thread while the body waits, this ends the victim at once: IsAlive is
    // already false before Finish, and Result is 0 instead of the body's 1.
    t.Quit(0);
    EXPECT_FALSE(t.IsAlive());
    Finish(t);
    EXPECT_EQ(t.Result(), 0);
}

// Its body uses nothing of the object once it has told that it runs: the
// parts of a derived object are gone before the base destructor ends the
// thread.
class Sleeper : public bThread {
public:
    long Run() override {
        running.Post();
        never.Wait(boundMs);
        return 1;
    }
    // Static, so that the sleeping body holds no reference into the object that the test deletes
    // under it.
    static bEventSemaphore running;
    static bEventSemaphore never;
};
bEventSemaphore Sleeper::running;
bEventSemaphore Sleeper::never;

TEST_F(ThreadTest, DestroyingARunningThreadObjectEndsItsThread) {
    auto* t = new Sleeper;
    ASSERT_EQ(t->Init("destroyed", nullptr, bNoResources, stackSize), 0u);
    // Deleting is allowed only once the body has posted, since from then on it uses nothing of the
    // object.
    ASSERT_EQ(Sleeper::running.Wait(boundMs), 0u);
    // Read before the delete; afterwards the id is all that is left for the look-up and the wait.
    TID id = static_cast<TID>(t->ThreadId());
    delete t;
    EXPECT_EQ(bThread::chain.Find(id), nullptr);
    FinishId(id);
}

TEST_F(ThreadTest, QuitLeavesThePrimaryThreadRunning) {
    // On a thread that the library did not start, Quit returns and leaves the registration in
    // place.
    self.Quit(0);
    EXPECT_EQ(bThread::WorkingThread(), &self);
}

// ---- Suspension, waits and priorities ---------------------------------------------

TEST_F(ThreadTest, SuspendStopsTheThreadUntilResume) {
    std::atomic<bool> stop{false};
    std::atomic<unsigned long> turns{0};
    BodyThread t([&](BodyThread&) {
        while (!stop) turns.fetch_add(1);
        return 0L;
    });
    ASSERT_EQ(t.Init("spinner", nullptr, bNoResources, stackSize), 0u);
    ASSERT_TRUE(WaitUntil([&] { return turns.load() > 0; }));

    EXPECT_TRUE(t.Suspend());
    EXPECT_FALSE(t.IsActive());
    // Read after Suspend has returned, so the counter must not move any more. The yields below
    // give the spinner ample chance to run if it were not really stopped.
    unsigned long frozen = turns.load();
    for (int i = 0; i < 1000; ++i) std::this_thread::yield();
    EXPECT_EQ(turns.load(), frozen);

    EXPECT_TRUE(t.Resume());
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(WaitUntil([&] { return turns.load() > frozen; }));
    // The body spins until this is set, so it has to come before Finish, and after Resume, or the
    // thread would never end.
    stop = true;
    Finish(t);
}

TEST_F(ThreadTest, SuspendOfAnEndedThreadFails) {
    BodyThread t([](BodyThread&) { return 0L; });
    ASSERT_EQ(t.Init("ended", nullptr, bNoResources, stackSize), 0u);
    Finish(t);
    EXPECT_FALSE(t.Suspend());
    // A Suspend that fails must not mark the object as suspended, so IsActive stays true and there
    // is nothing for Resume to undo.
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.Resume());
}

// Started directly through DosCreateThread, so the library has no object for the thread that runs
// it.
void APIENTRY PostAndEnd(PVOID event) { static_cast<bEventSemaphore*>(event)->Post(); }

TEST_F(ThreadTest, WaitAnyThreadNamesAThreadWithoutObject) {
    bEventSemaphore ran;
    TID raw = 0;
    ASSERT_EQ(DosCreateThread(&raw, PostAndEnd, &ran, CREATE_READY, stackSize), 0u);
    // Threads that ended unwaited before (earlier tests of this process) are
    // reported first.
    auto ended = std::async(std::launch::async, [raw] {
        std::pair<bThread*, unsigned long> seen{nullptr, 0};
        // Each call reports one ended thread and its id, so leftovers are consumed until raw turns
        // up. The limit of 1000 keeps a missing report from looping for ever.
        for (int tries = 0; tries < 1000 && seen.second != raw; ++tries)
            seen.first = bThread::WaitAnyThread(&seen.second);
        return seen;
    });
    RequireReady(ended, "WaitAnyThread");
    auto [found, id] = ended.get();
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(id, raw);
}

TEST_F(ThreadTest, WaitAnyThreadWithoutPointerSkipsThreadsWithoutObject) {
    bEventSemaphore rawEnded;
    // Goes on only after the raw thread has posted, which is that thread's last step. So both end
    // at about the same time, and the wait has to pass over the one without an object.
    BodyThread t([&](BodyThread&) { return rawEnded.Wait(boundMs) == 0 ? 3L : -1L; });
    ASSERT_EQ(t.Init("waited", nullptr, bNoResources, stackSize), 0u);
    TID raw = 0;
    ASSERT_EQ(DosCreateThread(&raw, PostAndEnd, &rawEnded, CREATE_READY, stackSize), 0u);
    // With a null pointer the caller could not learn the id of a thread without object, so only
    // threads with an object are answered. This call is also the test's wait for t.
    auto ended = std::async(std::launch::async, [] { return bThread::WaitAnyThread(nullptr); });
    RequireReady(ended, "WaitAnyThread");
    EXPECT_EQ(ended.get(), &t);
    EXPECT_EQ(t.Result(), 3);
}

TEST_F(ThreadTest, PrioritiesChangeTheCallingThread) {
    struct Seen {
        unsigned long rcClass, rcLevel;
        unsigned short afterClass, afterLevel;
    };
    Seen seen{};
    // Runs on a thread of its own so that the priority of the test thread is left alone. The
    // values are stored and compared after Finish.
    BodyThread t([&](BodyThread& me) {
        seen.rcClass = me.SetPriority(0, bThread::idleTime);
        seen.afterClass = bThread::GetPriority();
        seen.rcLevel = me.SetPriority(3, bThread::noChange);
        seen.afterLevel = bThread::GetPriority();
        return 0L;
    });
    ASSERT_EQ(t.Init("priorities", nullptr, bNoResources, stackSize), 0u);
    Finish(t);
    EXPECT_EQ(seen.rcClass, 0u);
    // The high byte of a priority is its class and the low byte its level. With noChange the class
    // stays and 3 is added to the level, so 0x0100 would become 0x0103.
    EXPECT_EQ(seen.afterClass >> 8, 1);
    EXPECT_EQ(seen.rcLevel, 0u);
    EXPECT_EQ(seen.afterLevel, seen.afterClass + 3);
}

// ---- Conditions ----------------------------------------------------------------------

TEST_F(ThreadTest, ThirtyThreeConditionsKeepThirtyTwo) {
    bCondition* first = self.NewCondition(1, 1, 0);
    // Ids 2 to 32 fill the list; raising 33 finds it full and reuses the object that held id 1.
    for (unsigned short id = 2; id <= 33; ++id) self.NewCondition(id, 1, 0);
    EXPECT_EQ(self.Conditions(0xFFFFFFFF), 32);
    bCondition* newest = self.LastCondition(0xFFFFFFFF);
    EXPECT_EQ(newest, first);  // the oldest object became the newest condition
    EXPECT_EQ(newest->Id(), 33);
    EXPECT_EQ(newest->Thread(), &self);
    // Lowered once for each entry visited, newest to oldest. Starting at 33, it ends at 1 only if
    // exactly 32 entries were linked.
    unsigned short expected = 33;
    for (bCondition* c = newest; c; c = c->GetNext()) EXPECT_EQ(c->Id(), expected--);
    EXPECT_EQ(expected, 1);  // 33 down to 2: the first raised is gone
    EXPECT_EQ(self.ClearConditions(), 0u);
    EXPECT_EQ(self.Conditions(0xFFFFFFFF), 0);
    EXPECT_EQ(self.LastCondition(0xFFFFFFFF), nullptr);
}

TEST_F(ThreadTest, ConditionsAreCountedAndFoundByMask) {
    self.NewCondition(1, 0x1, 0);
    self.NewCondition(2, 0x2, 0);
    self.NewCondition(3, 0x3, 0);
    // A condition matches when it shares any bit with the mask: 0x1 finds ids 1 and 3, 0x2 finds
    // ids 2 and 3, and 0x4 finds none.
    EXPECT_EQ(self.Conditions(0x1), 2);
    EXPECT_EQ(self.Conditions(0x2), 2);
    EXPECT_EQ(self.Conditions(0x4), 0);
    EXPECT_EQ(self.LastCondition(0x1)->Id(), 3);
    EXPECT_EQ(self.LastCondition(0x4), nullptr);
    self.ClearConditions();
}

TEST_F(ThreadTest, NotifyIgnoresTheHighHalfOfTheMask) {
    self.AddConditionHandler(0xFFFFFFFF, &recorder, take, 0);
    self.NewCondition(1, 0x10001, 0);
    // Only the low 16 bits count here: 0x10000 becomes 0 and matches nothing, although the
    // condition has that bit. 0x10001 later matches through bit 0. A notify without a match leaves
    // the condition in place.
    EXPECT_FALSE(self.ConditionNotify(0x10000, 1));
    EXPECT_EQ(self.Conditions(0xFFFFFFFF), 1);
    EXPECT_FALSE(self.ConditionNotify(0x2, 1));
    EXPECT_TRUE(recorder.ids.empty());
    EXPECT_TRUE(self.ConditionNotify(0x10001, 1));
    EXPECT_EQ(recorder.ids, (std::vector<unsigned short>{1}));
}

TEST_F(ThreadTest, TerminatorDispatchesTheNewestAndDropsTheOthers) {
    self.AddConditionHandler(1, &recorder, take, 0);
    self.NewCondition(1, 1, 0);
    self.NewCondition(2, 1, 0);
    // Has a mask with no bit in common with the dispatched one, so it must survive while ids 1 and
    // 2 are dropped unseen.
    self.NewCondition(9, 2, 0);
    bCondition* third = self.NewCondition(3, 1, 100);
    *third << "argument";
    EXPECT_TRUE(*third << condDispatch);
    EXPECT_EQ(recorder.ids, (std::vector<unsigned short>{3}));
    EXPECT_EQ(recorder.arguments, (std::vector<std::string>{"argument"}));
    EXPECT_EQ(recorder.threads, (std::vector<bThread*>{&self}));
    EXPECT_EQ(self.Conditions(1), 0);
    EXPECT_EQ(self.Conditions(2), 1);
    self.ClearConditions();
}

TEST_F(ThreadTest, NotifyAllDispatchesNewestFirst) {
    self.AddConditionHandler(1, &recorder, take, 0);
    // Dispatch with 0 as the second argument hands over all matching conditions, not only the
    // newest, so the recorder sees 3, 2, 1.
    for (unsigned short id = 1; id <= 3; ++id) self.NewCondition(id, 1, 0);
    EXPECT_TRUE(self.ConditionNotify(1, 0));
    EXPECT_EQ(recorder.ids, (std::vector<unsigned short>{3, 2, 1}));
    EXPECT_EQ(self.Conditions(0xFFFF), 0);
}

TEST_F(ThreadTest, FirstMatchingHandlerInListOrderTakesTheCondition) {
    Recorder front, back, other;
    self.AddConditionHandler(2, &other, take, 0);
    self.AddConditionHandler(1, &back, take, 0);
    // The last argument 1 puts this handler ahead of those already added, while 0 does not. Its
    // mask 3 covers both conditions, so it takes them before other and back are asked.
    self.AddConditionHandler(3, &front, take, 1);
    *self.NewCondition(1, 1, 0) << condDispatch;
    *self.NewCondition(2, 2, 0) << condDispatch;
    EXPECT_EQ(front.ids, (std::vector<unsigned short>{1, 2}));
    EXPECT_TRUE(back.ids.empty());
    EXPECT_TRUE(other.ids.empty());
}

TEST_F(ThreadTest, RemovedConditionHandlerIsNoLongerCalled) {
    bConditionHandler* handler = self.AddConditionHandler(1, &recorder, take, 0);
    ASSERT_NE(handler, nullptr);
    // Marks a handler that the library made and owns, in contrast to one passed to
    // AddEventHandler. After its removal the pointer must not be used.
    EXPECT_EQ(handler->owned, 1u);
    EXPECT_TRUE(self.RemoveConditionHandler(handler));
    bConditionHandler stranger(1, &recorder, take);
    EXPECT_FALSE(self.RemoveConditionHandler(&stranger));
    EXPECT_FALSE(self.RemoveConditionHandler(nullptr));
    *self.NewCondition(1, 1, 0) << condDispatch;
    EXPECT_TRUE(recorder.ids.empty());
}

TEST_F(ThreadTest, EventHandlersStayTheProgramsOwn) {
    bConditionHandler handler(4, &recorder, take);
    bConditionHandler stranger(4, &recorder, take);
    EXPECT_FALSE(self.RemoveEventHandler(&stranger));
    EXPECT_TRUE(self.AddEventHandler(&handler, 0));
    *self.NewCondition(7, 4, 0) << condDispatch;
    EXPECT_EQ(recorder.ids, (std::vector<unsigned short>{7}));
    EXPECT_TRUE(self.RemoveEventHandler(&handler));
    EXPECT_FALSE(self.RemoveEventHandler(&handler));
    *self.NewCondition(8, 4, 0) << condDispatch;
    EXPECT_EQ(recorder.ids, (std::vector<unsigned short>{7}));
    // An event handler left in the list is not destroyed with the thread object.
    {
        // Ends with the handler still in its list. The handler lives on the stack of the test, so
        // the destructor may only unlink it; reading the mask afterwards shows it is intact.
        bRegisterThread other(0);
        other.AddEventHandler(&handler, 1);
    }
    EXPECT_EQ(handler.mask, 4u);
}

TEST_F(ThreadTest, OwnedHandlerAddedAsAnEventHandlerLeavesOnlyItsEntry) {
    // Owned by another thread, and by this one (listed through its own link
    // as well): either way RemoveEventHandler takes the entry and nothing else.
    bRegisterThread other(0);
    // In the first round the handler belongs to other, so removing the event entry leaves self
    // with none and id 9 is lost. In the second, self's own link remains and delivers 9 once.
    for (bThread* owner : {static_cast<bThread*>(&other), static_cast<bThread*>(&self)}) {
        recorder.ids.clear();
        bConditionHandler* handler = owner->AddConditionHandler(4, &recorder, take, 0);
        ASSERT_NE(handler, nullptr);
        ASSERT_TRUE(self.AddEventHandler(handler, 1));
        EXPECT_TRUE(self.RemoveEventHandler(handler));
        EXPECT_FALSE(self.RemoveEventHandler(handler));
        *self.NewCondition(9, 4, 0) << condDispatch;
        const auto expected =
            owner == &self ? std::vector<unsigned short>{9} : std::vector<unsigned short>{};
        EXPECT_EQ(recorder.ids, expected);
        // Succeeds only if RemoveEventHandler left the owner's handler alone.
        EXPECT_TRUE(owner->RemoveConditionHandler(handler));
    }
}

TEST_F(ThreadTest, ParentHandlersTakeWhatTheThreadLeaves) {
    Recorder childs;
    self.AddConditionHandler(4, &recorder, take, 0);
    BodyThread t([&](BodyThread& me) {
        me.AddConditionHandler(1, &childs, take, 0);
        // The child's own handler has mask 1 and does not match 4, so the parent given to Init is
        // asked. The handler still runs on the child's thread, which is why recorder.threads holds
        // &t.
        unsigned long handled = *me.NewCondition(40, 4, 0) << condDispatch;
        // No handler of either thread matches 8. The dispatch still answers nonzero and the
        // condition is dropped, as the count of 0 shows.
        unsigned long dropped = *me.NewCondition(80, 8, 0) << condDispatch;
        unsigned long own = *me.NewCondition(10, 1, 0) << condDispatch;
        return handled && dropped && own && me.Conditions(0xFFFF) == 0 ? 1L : 0L;
    });
    ASSERT_EQ(t.Init("child", nullptr, bNoResources, stackSize, &self), 0u);
    Finish(t);
    EXPECT_EQ(t.Result(), 1);
    EXPECT_EQ(recorder.ids, (std::vector<unsigned short>{40}));
    EXPECT_EQ(recorder.threads, (std::vector<bThread*>{&t}));
    EXPECT_EQ(childs.ids, (std::vector<unsigned short>{10}));
}

// ---- Exceptions -----------------------------------------------------------------------

// Makes the faulting page writable so that the access can go on.
struct PageGuard : bEventListener {
    // A nonzero answer means handled, and the faulting access is then tried again; if mprotect
    // failed, the answer is 0. The second parameter of an access violation is the address that was
    // touched.
    unsigned long Fix(bException* e) {
        numbers.push_back(e->number);
        thread = e->thread;
        address = e->parameters ? e->parameters[1] : 0;
        return mprotect(page, pageSize, PROT_READ | PROT_WRITE) == 0;
    }
    void* page = nullptr;
    size_t pageSize = 0;
    std::vector<ExceptionNum> numbers;
    bThread* thread = nullptr;
    uintptr_t address = 0;
};

struct AnyException : bEventListener {
    unsigned long Take(bException* e) {
        numbers.push_back(e->number);
        withParameters += e->parameters != nullptr;
        return 1;
    }
    std::vector<ExceptionNum> numbers;
    int withParameters = 0;
};

TEST_F(ThreadTest, AccessViolationReachesTheHandlerForFive) {
    PageGuard guard;
    guard.pageSize = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    // No access is allowed, so the first write to the page is certain to fault.
    guard.page = mmap(nullptr, guard.pageSize, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(guard.page, MAP_FAILED);
    AnyException any;
    // The handler of a fault runs inside the platform's signal handler, where
    // it must not allocate: the records it fills have their room already.
    guard.numbers.reserve(4);
    any.numbers.reserve(4);
    BodyThread t([&](BodyThread& me) {
        // Added first, with a range that also contains 5. The narrower handler added next is asked
        // before it, so the fault goes to guard alone.
        me.AddExceptionHandler(0, 0x1FFFF, &any, static_cast<bExceptionFn>(&AnyException::Take));
        me.AddExceptionHandler(5, 5, &guard, static_cast<bExceptionFn>(&PageGuard::Fix));
        // 9 lies outside the range 5 to 5, so it passes guard and reaches any. The answer is 0
        // when a handler took it.
        if (bException::Cause(9) != 0) return -1L;
        // Volatile keeps the compiler from dropping the store or answering the load from the
        // constant, so the fault really happens and 42 is read back from the page.
        volatile int* cell = static_cast<volatile int*>(guard.page);
        *cell = 42;
        return static_cast<long>(*cell);
    });
    ASSERT_EQ(t.Init("faulting", nullptr, bNoResources, stackSize), 0u);
    Finish(t);
    EXPECT_EQ(t.Result(), 42);
    EXPECT_EQ(guard.numbers, (std::vector<ExceptionNum>{5}));
    EXPECT_EQ(any.numbers, (std::vector<ExceptionNum>{9}));
    EXPECT_EQ(any.withParameters, 0);  // a raised exception with no parameters
    EXPECT_EQ(guard.thread, &t);
    EXPECT_EQ(guard.address, reinterpret_cast<uintptr_t>(guard.page));
    munmap(guard.page, guard.pageSize);
}

TEST_F(ThreadTest, RemovedExceptionHandlerIsNoLongerAsked) {
    AnyException first, second;
    BodyThread t([&](BodyThread& me) {
        auto fn = static_cast<bExceptionFn>(&AnyException::Take);
        me.AddExceptionHandler(0, 0x1FFFF, &first, fn);
        // The newer handler is asked first, so second takes 7. Once it is removed, 8 falls to
        // first, which was there all along.
        bExceptionHandler* newer = me.AddExceptionHandler(0, 0x1FFFF, &second, fn);
        bException::Cause(7);
        bool removed = me.RemoveExceptionHandler(newer);
        bool again = me.RemoveExceptionHandler(newer);
        bException::Cause(8);
        return removed && !again ? 1L : 0L;
    });
    ASSERT_EQ(t.Init("handlers", nullptr, bNoResources, stackSize), 0u);
    Finish(t);
    EXPECT_EQ(t.Result(), 1);
    EXPECT_EQ(second.numbers, (std::vector<ExceptionNum>{7}));
    EXPECT_EQ(first.numbers, (std::vector<ExceptionNum>{8}));
}

// Ends the process with code 3: the library handed it an exception.
struct Fatal : bEventListener {
    // Ends the process on the spot, without unwinding the raise or running destructors, so code 3
    // can only mean that the handler was asked.
    unsigned long Take(bException*) { _exit(3); }
};

// Raises code with flags on a started thread whose only handler, a Listener,
// takes every number; answers 4 when the raise returned.
template <class Listener>
int RaiseOnThread(ULONG code, ULONG flags) {
    // Runs in a child process without the fixture, so it registers its own thread. The exit codes
    // tell the cases apart: 1 when Init failed, 3 from Fatal, 4 when the raise came back.
    bRegisterThread self(0);
    Listener listener;
    BodyThread t([&](BodyThread& me) {
        me.AddExceptionHandler(0, 0x1FFFF, &listener, static_cast<bExceptionFn>(&Listener::Take));
        EXCEPTIONREPORTRECORD report{};
        report.ExceptionNum = code;
        report.fHandlerFlags = flags;
        DosRaiseException(&report);
        return 4L;
    });
    if (t.Init("raiser", nullptr, bNoResources, stackSize) != 0) return 1;
    t.Wait();
    return t.Result();
}

TSR_CHILD(raiseWarningCode) { return RaiseOnThread<Fatal>(XCPT_GUARD_PAGE_VIOLATION, 0); }

// A code outside the system range never reaches the library's handlers.
TEST(exceptionCatch, CodesOutsideTheSystemRangeAreNotHandedOn) {
    int code = tsrtest::WaitChild(tsrtest::SpawnChild("raiseWarningCode"));
    // Only the codes that would prove a hand-over or a failed run are excluded; how the platform
    // ends the child is left open.
    EXPECT_NE(code, 3);
    EXPECT_NE(code, -1);
}

// The handler accepts, but a non-continuable exception still goes on
// searching, so the raise does not come back.
struct Accepting : bEventListener {
    unsigned long Take(bException*) { return 1; }
};

TSR_CHILD(raiseNonContinuable) { return RaiseOnThread<Accepting>(0xC0000077, EH_NONCONTINUABLE); }

TEST(exceptionCatch, NonContinuableExceptionsAreNotResumed) {
    int code = tsrtest::WaitChild(tsrtest::SpawnChild("raiseNonContinuable"));
    // 4 would mean that the raise returned because the handler's answer had been honoured.
    EXPECT_NE(code, 4);
    EXPECT_NE(code, 0);
    EXPECT_NE(code, -1);
}

// ---- Destruction -------------------------------------------------------------------------

int heapChecks = 0;
// Stands in for the heap check so that the test can count the calls.
bool CorruptHeap() {
    ++heapChecks;
    return true;
}

TEST_F(ThreadTest, DestructionChecksTheHeap) {
    // The earlier check is kept and put back at the end, before the fixture destroys self, so that
    // later destructors do not call this one.
    tsr::threads::HeapCheck previous = tsr::threads::SetHeapCheck(CorruptHeap);
    heapChecks = 0;
    {
        bRegisterThread other(0);
        other.AddConditionHandler(1, &recorder, take, 0);
        // The handler and the condition are left in place, so the destructor has something to
        // free; the check must still run exactly once.
        other.NewCondition(1, 1, 0);
    }
    EXPECT_EQ(heapChecks, 1);
    tsr::threads::SetHeapCheck(previous);
}

}  // namespace
