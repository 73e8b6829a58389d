/*
 * Runs the registered benchmarks and ends with a table that sets each "/tessera" time beside its
 * "/std" partner. The benchmark library calls ReportRuns as results arrive, and the times kept
 * there are what PrintRatios reads, so main prints only after the run is over.
 */
#include "ratio.h"

#include <cstdio>
#include <map>
#include <string>

namespace {

// Passes every run to the console and remembers the time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions, the median of a case stands for it; without, its one run.
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                times[run.run_name.str()] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration && run.iterations != 0 &&
                     run.repetitions <= 1)
                times[run.run_name.str()] = run.GetAdjustedRealTime();
        }
    }

    void PrintRatios() const {
        std::printf("\n%-48s %12s %12s %8s\n", "case", "tessera", "std", "ratio");
        for (const auto& [name, ours] : times) {
            const std::string suffix = "/tessera";
            // The length is tested first because the subtraction is unsigned and would wrap for a
            // name shorter than the suffix.
            if (name.size() <= suffix.size() ||
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            std::string base = name.substr(0, name.size() - suffix.size());
            auto theirs = times.find(base + "/std");
            // A case whose partner did not run gets no row, and a zero time cannot become the
            // divisor. Times of 30 and 20 print 1.50: above 1, tessera is the slower side.
            if (theirs == times.end() || theirs->second <= 0) continue;
            std::printf("%-48s %12.1f %12.1f %8.2f\n", base.c_str(), ours, theirs->second,
                        ours / theirs->second);
        }
    }

private:
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
