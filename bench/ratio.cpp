#include "ratio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace molvet::bench {

namespace {

struct Case {
    std::string operation, database, size;
    bool operator<(const Case &o) const {
        return std::tie(operation, database, size) < std::tie(o.operation, o.database, o.size);
    }
};

struct Times {
    double project = 0, floor = 0;
    bool projectMedian = false, floorMedian = false;
};

std::vector<std::string> split(const std::string &name) {
    std::vector<std::string> parts;
    std::string::size_type from = 0;
    for (;;) {
        const auto slash = name.find('/', from);
        parts.push_back(name.substr(from, slash - from));
        if (slash == std::string::npos)
            return parts;
        from = slash + 1;
    }
}

// The console's own output, and each case's time kept aside for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate;
            if (median && run.aggregate_name != "median")
                continue;
            std::string name = run.run_name.function_name;
            const auto parts = split(name);
            if (parts.size() < 4)
                continue;
            Times &t = times[{parts[0], parts[1], parts[2]}];
            const double seconds = run.GetAdjustedRealTime();
            if (parts[3] == "project" && (median || !t.projectMedian)) {
                t.project = seconds;
                t.projectMedian = median;
            } else if (parts[3] == "floor" && (median || !t.floorMedian)) {
                t.floor = seconds;
                t.floorMedian = median;
            }
        }
    }
    std::map<Case, Times> times;
};

} // namespace

int runWithRatios(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    for (const auto &[c, t] : reporter.times) {
        if (t.project > 0 && t.floor > 0)
            std::printf("ratio %s %s %s %.2f\n", c.operation.c_str(), c.database.c_str(), c.size.c_str(),
                        t.project / t.floor);
    }
    for (const auto &[c, t] : reporter.times) {
        if (c.operation != "window-add" || c.size != "500" || t.project <= 0)
            continue;
        const auto small = reporter.times.find({c.operation, c.database, "5"});
        if (small != reporter.times.end() && small->second.project > 0)
            std::printf("ratio window-add-growth %s 500 %.2f\n", c.database.c_str(), t.project / small->second.project);
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace molvet::bench
