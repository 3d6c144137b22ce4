#pragma once

#include <functional>
#include <string>

// Runs the benchmarks registered in the program and then prints one line per case whose project run
// has a floor run beside it:
//
//     ratio <operation> <database> <size> <project/floor>
//
// Two kinds of case give ratios:
//  - pairs registered with addPair(): project and floor run alternately in one loop (A B A B ...), and
//    the ratio is the median over rounds of each round's median(project) / median(floor), so that a
//    load that comes and goes on the machine weighs on both alike. This is the way for new cases.
//  - Google Benchmark cases named "<operation>/<database>/<size>/project" and ".../floor" (real time
//    per iteration; the median when the runs are repeated), run one after the other.
// For the operation "window-add" it also prints, per database,
// "ratio window-add-growth <database> 500 <project at 500 / project at 5>".
// The ratio lines go to stdout after everything else, each a line of its own with nothing before it.
namespace molvet::bench {

struct Pair {
    std::string operation, database, size;
    // Run once, untimed, before the first round (fill the tables the case works on).
    std::function<void()> setup;
    // One run of the operation and one of its floor: each call is timed on its own.
    std::function<void()> project, floor;
    // Run untimed after every timed call (put the rows back as they were); may be empty.
    std::function<void()> restore;
    int rounds = 7;
    int runsPerRound = 15;
};

// Registers a pair; it runs when runWithRatios() runs, unless --benchmark_filter leaves out its name
// "<operation>/<database>/<size>".
void addPair(Pair pair);

// Prints an extra result line of the summary ("ratio ..." or "rss ..."), printed with the ratios.
void addSummaryLine(const std::string &line);

int runWithRatios(int argc, char **argv);

} // namespace molvet::bench
