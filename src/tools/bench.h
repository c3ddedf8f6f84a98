#pragma once

// `zelka bench [DEPTH] [--threads N] [--style S]`: a fixed-depth search of a
// fixed set of positions whose node total, on one thread, is the signature
// of the search of that style.

#include <string>

// The tool's line in zelka's usage text, and what its argument may be.
inline constexpr char BenchSynopsis[] = "bench [DEPTH] [--threads N]";
inline constexpr char BenchPurpose[] = "search the bench positions to DEPTH; the last line is the node total";
std::string BenchArguments();

// Runs the command-line tool; returns the process exit status: 0, 1 when the
// table cannot be allocated, or 2 for arguments it cannot take.
int RunBenchTool(int argc, char** argv);
