#pragma once

// Runs the benchmarks registered in the program and then prints one line per case whose project run
// has a floor run beside it:
//
//     ratio <operation> <database> <size> <project/floor>
//
// Cases are registered with the names "<operation>/<database>/<size>/project" and
// "<operation>/<database>/<size>/floor" (real time per iteration; the median when the runs are
// repeated). For the operation "window-add" it also prints, per database,
// "ratio window-add-growth <database> 500 <project at 500 / project at 5>".
namespace molvet::bench {
int runWithRatios(int argc, char **argv);
}
