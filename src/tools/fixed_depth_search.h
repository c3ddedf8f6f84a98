#pragma once

// The search of the tools (bench, makebook --verify): the game position
// searched as "go depth N" searches it, its reports going to the engine's
// reporter (IgnoreReport unless the tool installs one). No periodic check
// runs: a check that finds a stop decided ends the search there, so with
// them some searches would end sooner and their node counts would no longer
// be the search's alone. The input poll stays the engine's IgnoreInput, so
// standard input is never read.

#include <cstdint>

#include "search/engine.h"
#include "search/style.h"

// False for a depth "go depth" does not take (below 0 or above MaxGoDepth).
bool SearchToDepth(Engine& engine, int depth, SearchStyle style = SearchStyle::Classic);

// The search of "go nodes N" on one thread (datagen), except that the node
// limit is tested every NodeLimitCheckInterval nodes rather than every
// 10000, so that a few thousand nodes are searched as asked. The checks
// read no input and report nothing (the engine's IgnoreInput and
// IgnoreReport), and no time rule stops a search without a clock, so the
// same position and table give the same move.
constexpr int NodeLimitCheckInterval = 256;
void SearchNodeCount(Engine& engine, std::uint64_t nodes, SearchStyle style);
