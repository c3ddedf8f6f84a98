#pragma once

// `zelka perft DEPTH [POSITION]`: leaf count of the legal move tree, by root
// move.

#include <string>

// The tool's line in zelka's usage text, and what its arguments may be.
inline constexpr char PerftSynopsis[] = "perft DEPTH [POSITION]";
inline constexpr char PerftPurpose[] = "count the leaves of the legal move tree, by root move";
std::string PerftArguments();

// Runs the command-line tool; returns the process exit status: 0, or 2 for
// arguments it cannot take (with the reason on standard error).
int RunPerftTool(int argc, char** argv);
