#pragma once

// `zelka perft DEPTH [BOARD SIDE]`: leaf count of the legal move tree.

#include <cstdint>

#include "board/position.h"

std::uint64_t Perft(Position& pos, int depth);
// Runs the command-line tool; returns the process exit status.
int RunPerftTool(int argc, char** argv);
