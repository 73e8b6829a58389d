// Thread objects against the standard library: starting a thread until its
// body runs, then waiting for its end (bThread Init + Wait against std::thread
// with the same start signal + join); and raising a condition and dispatching
// it to a handler of the same thread (NewCondition + the terminator) against
// the same steps of standard parts: a condition allocated with a 128-byte
// argument buffer, queued, taken out by its mask, handed to the first
// std::function handler whose mask meets it, and freed.
#include <tessera/thread.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "ratio.h"

namespace {

// The stack that std::thread gets by default on Linux, so that both sides
// map the same stack.
constexpr int stackBytes = 8 * 1024 * 1024;

class EmptyThread : public bThread {
public:
    long Run() override { return 0; }
};

void StartTessera(benchmark::State& state) {
    for (auto _ : state) {
        EmptyThread thread;
        // Init returns once the new thread runs its body.
        thread.Init("bench", nullptr, bNoResources, stackBytes);
        thread.Wait();
    }
    state.SetItemsProcessed(state.iterations());
}

// The start signal that Init waits for, made of standard parts.
class Started {
public:
    void Signal() {
        {
            std::lock_guard<std::mutex> hold(mutex);
            running = true;
        }
        changed.notify_one();
    }
    void Wait() {
        std::unique_lock<std::mutex> hold(mutex);
        changed.wait(hold, [this] { return running; });
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool running = false;
};

void StartStd(benchmark::State& state) {
    for (auto _ : state) {
        Started started;
        std::thread thread([&started] { started.Signal(); });
        started.Wait();
        thread.join();
    }
    state.SetItemsProcessed(state.iterations());
}

// Conditions of class 1 go to the second handler; the first, for class 2,
// is tested and passed over.
constexpr unsigned long handledClass = 1;
constexpr unsigned long otherClass = 2;

struct Counter : bEventListener {
    long Take(bCondition*) {
        ++taken;
        return 0;
    }
    long taken = 0;
};

void ConditionTessera(benchmark::State& state) {
    bRegisterThread self(0);
    Counter other, counter;
    const bConditionFn take = static_cast<bConditionFn>(&Counter::Take);
    self.AddConditionHandler(otherClass, &other, take, 0);
    self.AddConditionHandler(handledClass, &counter, take, 0);
    for (auto _ : state) {
        unsigned long matched = *self.NewCondition(7, handledClass, 0) << condDispatch;
        benchmark::DoNotOptimize(matched);
    }
    if (counter.taken != static_cast<long>(state.iterations()) || other.taken != 0)
        state.SkipWithError("the conditions did not reach their handler");
    state.SetItemsProcessed(state.iterations());
}

// A condition as NewCondition makes one: its values and a buffer for the
// arguments streamed into it.
struct StdCondition {
    StdCondition(unsigned short ident, unsigned long classMask, long conditionCode)
        : id(ident), mask(classMask), code(conditionCode) {}
    unsigned short id;
    unsigned long mask;
    long code;
    std::unique_ptr<char[]> arguments{new char[128]};
};

struct StdHandler {
    unsigned long mask;
    std::function<long(StdCondition&)> handle;
};

class StdThread {
public:
    void AddHandler(StdHandler handler) { handlers_.push_back(std::move(handler)); }

    StdCondition& NewCondition(unsigned short id, unsigned long mask, long code) {
        pending_.push_back(std::make_unique<StdCondition>(id, mask, code));
        return *pending_.back();
    }

    // Takes the newest pending condition that meets mask and hands it to the
    // first handler that meets it; answers whether there was one.
    bool Dispatch(unsigned long mask) {
        for (auto at = pending_.rbegin(); at != pending_.rend(); ++at) {
            if (!((*at)->mask & mask)) continue;
            std::unique_ptr<StdCondition> condition = std::move(*at);
            pending_.erase(std::next(at).base());
            for (StdHandler& handler : handlers_)
                if (handler.mask & condition->mask) {
                    handler.handle(*condition);
                    break;
                }
            return true;
        }
        return false;
    }

private:
    std::vector<StdHandler> handlers_;
    std::vector<std::unique_ptr<StdCondition>> pending_;
};

void ConditionStd(benchmark::State& state) {
    long taken = 0, otherTaken = 0;
    StdThread self;
    self.AddHandler({otherClass, [&otherTaken](StdCondition&) { return ++otherTaken; }});
    self.AddHandler({handledClass, [&taken](StdCondition&) { return ++taken; }});
    for (auto _ : state) {
        bool matched = self.Dispatch(self.NewCondition(7, handledClass, 0).mask);
        benchmark::DoNotOptimize(matched);
    }
    if (taken != static_cast<long>(state.iterations()) || otherTaken != 0)
        state.SkipWithError("the conditions did not reach their handler");
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

TSR_BENCH_PAIR("thread start until running + wait for end", StartTessera, StartStd);
TSR_BENCH_PAIR("condition raise + dispatch (same thread)", ConditionTessera, ConditionStd);
