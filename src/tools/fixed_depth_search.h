#pragma once

// The search of the tools (bench, makebook --verify): the game position
// searched as "go depth N" searches it, with the search's lines sent to
// `output`. No periodic check runs: a check that finds a stop decided ends
// the search there, so with them some searches would end sooner and their
// node counts would no longer be the search's alone. The input poll stays
// the search's own IgnoreInput, so standard input is never read.

#include <cstdio>

#include "search/engine.h"

// False when the depth is refused (its message and "nobestmove" go to output).
bool SearchToDepth(Engine& engine, int depth, std::FILE* output);
