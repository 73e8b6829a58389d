/*
 * Runs the registered benchmarks beside an idle second thread, then prints a table that pairs
 * their times by name. main puts its own flags ahead of the caller's, hands the library a reporter
 * and asks that reporter for the table once the runs are over. The reporter gathers one time per
 * case name in a map as results come in, so the table can't be formed earlier.
 */
#include "ratio.h"

#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// A thread that waits, without running, from its construction until its
// destruction.
class IdleThread {
public:
    IdleThread()
        : thread_([this] {
              std::unique_lock<std::mutex> hold(lock_);
              // The predicate covers a spurious wake-up, and also a destructor that sets done_
              // before this thread begins to wait.
              ended_.wait(hold, [this] { return done_; });
          }) {}
    ~IdleThread() {
        {
            std::lock_guard<std::mutex> hold(lock_);
            done_ = true;
        }
        ended_.notify_one();
        // The join lets the thread leave lock_ and ended_ before they are destroyed; destroying a
        // joinable std::thread would end the program.
        thread_.join();
    }
    IdleThread(const IdleThread&) = delete;
    IdleThread& operator=(const IdleThread&) = delete;

private:
    std::mutex lock_;
    std::condition_variable ended_;
    bool done_ = false;
    std::thread thread_;  // last: starts once the members it uses exist
};

// Passes every run to the console and remembers each case's median time per
// iteration (its one run's when it runs once).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With 5 repetitions the single runs are passed over and their median is stored. With
            // one repetition there is no median, so the run itself counts, unless it made no
            // iterations.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                times[run.run_name.str()] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration && run.iterations != 0 &&
                     run.repetitions <= 1)
                times[run.run_name.str()] = run.GetAdjustedRealTime();
        }
    }

    void PrintRatios() const {
        std::printf("\n%-52s %12s %12s %8s\n", "case (median times)", "tessera", "std", "ratio");
        const std::string suffix = "/tessera";
        for (const auto& [name, ours] : times) {
            // Names without the suffix, such as "window timers start+stop/100", get no row.
            if (name.size() <= suffix.size() ||
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            std::string base = name.substr(0, name.size() - suffix.size());
            auto theirs = times.find(base + "/std");
            // A case without a partner, as when a filter chose one side only, is left out; so is a
            // zero time, which can't divide. Times of 300 and 200 print 1.50: above 1, ours is
            // slower.
            if (theirs == times.end() || theirs->second <= 0) continue;
            std::printf("%-52s %12.1f %12.1f %8.2f\n", base.c_str(), ours, theirs->second,
                        ours / theirs->second);
        }
    }

private:
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    IdleThread second;
    // The defaults come first: a flag of the command line overrides them.
    std::string repetitions = "--benchmark_repetitions=" + std::to_string(tsr::bench::kRepetitions);
    std::string aggregates = "--benchmark_display_aggregates_only=true";
    std::vector<char*> args{argv[0], repetitions.data(), aggregates.data()};
    args.insert(args.end(), argv + 1, argv + argc);
    // Counted before the closing null is added, since argc leaves that entry out.
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
