/*
 * Runs the Google Benchmark cases, then the registered pairs, and prints the project-to-floor
 * ratios after all other output. The reporter keeps case times while the library prints its table;
 * pairs put their finished lines in a shared list, which addSummaryLine() also fills.
 * runWithRatios() drives these steps in order and holds the summary back until the last pair has
 * run.
 */
#include "ratio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

namespace molvet::bench {

namespace {

// The map key, which also sets the order of the ratio lines. Sizes compare as text, so "30" comes
// before "5".
struct Case {
    std::string operation, database, size;
    bool operator<(const Case &o) const {
        return std::tie(operation, database, size) < std::tie(o.operation, o.database, o.size);
    }
};

// Zero means that no time has arrived yet. The flags record that a time is a median, which a
// single run may not replace.
struct Times {
    double project = 0, floor = 0;
    bool projectMedian = false, floorMedian = false;
};

std::vector<std::string> split(const std::string &name) {
    std::vector<std::string> parts;
    std::string::size_type from = 0;
    for (;;) {
        const auto slash = name.find('/', from);
        // At the last part slash is npos; the length is then larger than what is left, and
        // substr() stops at the end. Empty parts are kept.
        parts.push_back(name.substr(from, slash - from));
        if (slash == std::string::npos)
            return parts;
        from = slash + 1;
    }
}

// The console's own output, and each case's time kept aside for the ratios. Without colours: a terminal's colour codes
// would stand before the first ratio line.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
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
            // Per iteration, in the time unit of the case and not necessarily in seconds, so two
            // cases that are divided by each other must use the same unit.
            const double seconds = run.GetAdjustedRealTime();
            // Without repetitions the last plain run counts; once a median has come, only another
            // median replaces it.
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

std::vector<Pair> &pairs() {
    // Created at first use, so a pair can be registered from another file's static initialiser
    // whatever the initialisation order.
    static std::vector<Pair> all;
    return all;
}

std::vector<std::string> &summaryLines() {
    static std::vector<std::string> all;
    return all;
}

// Takes a copy because it sorts. 1, 3, 4, 8 gives 3.5, and an empty list gives 0.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    if (n == 0)
        return 0;
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double timed(const std::function<void()> &run) {
    // steady_clock is not moved by changes to the system time.
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Project and floor alternately; the ratio of each round's medians, and the median of those.
void runPair(const Pair &pair) {
    if (pair.setup)
        pair.setup();
    std::vector<double> ratios, projectTimes, floorTimes;
    // Dividing within a round first keeps a slow round from distorting the result. Rounds of 2/1,
    // 9/3 and 4/4 give ratios 2, 3 and 1, so 2.00 is reported, while the medians on the "pair"
    // line would give 4/3.
    for (int round = 0; round < pair.rounds; ++round) {
        std::vector<double> project, floor;
        for (int i = 0; i < pair.runsPerRound; ++i) {
            project.push_back(timed(pair.project));
            if (pair.restore)
                pair.restore();
            floor.push_back(timed(pair.floor));
            if (pair.restore)
                pair.restore();
        }
        const double p = median(project), f = median(floor);
        projectTimes.push_back(p);
        floorTimes.push_back(f);
        // A floor too short to measure adds no ratio; if that happens in every round, the line
        // shows 0.00.
        if (f > 0)
            ratios.push_back(p / f);
    }
    std::printf("pair %s/%s/%s project %.1f us floor %.1f us\n", pair.operation.c_str(), pair.database.c_str(),
                pair.size.c_str(), median(projectTimes) * 1e6, median(floorTimes) * 1e6);
    std::fflush(stdout);
    char line[256];
    std::snprintf(line, sizeof line, "ratio %s %s %s %.2f", pair.operation.c_str(), pair.database.c_str(),
                  pair.size.c_str(), median(ratios));
    summaryLines().push_back(line);
}

} // namespace

void addPair(Pair pair) {
    pairs().push_back(std::move(pair));
}

void addSummaryLine(const std::string &line) {
    summaryLines().push_back(line);
}

int runWithRatios(int argc, char **argv) {
    // Removes the library's own flags from argv, so whatever remains is unrecognised and ends the
    // program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::string filter = benchmark::GetBenchmarkFilter();
    // "." matches any name, so without a filter every pair runs. Otherwise the expression may
    // match anywhere in the name.
    const std::regex wanted(filter.empty() || filter == "all" ? std::string(".") : filter);
    for (const Pair &pair : pairs())
        if (std::regex_search(pair.operation + "/" + pair.database + "/" + pair.size, wanted))
            runPair(pair);
    std::fflush(stdout);
    for (const std::string &line : summaryLines())
        std::printf("%s\n", line.c_str());
    for (const auto &[c, t] : reporter.times) {
        if (t.project > 0 && t.floor > 0)
            std::printf("ratio %s %s %s %.2f\n", c.operation.c_str(), c.database.c_str(), c.size.c_str(),
                        t.project / t.floor);
    }
    for (const auto &[c, t] : reporter.times) {
        if (c.operation != "window-add" || c.size != "500" || t.project <= 0)
            continue;
        // Needs the 5 case of the same database: 12 at size 500 against 8 at size 5 prints 1.50.
        const auto small = reporter.times.find({c.operation, c.database, "5"});
        if (small != reporter.times.end() && small->second.project > 0)
            std::printf("ratio window-add-growth %s 500 %.2f\n", c.database.c_str(), t.project / small->second.project);
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace molvet::bench
