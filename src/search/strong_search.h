#pragma once

// The node search of the strong style: principal-variation alpha-beta that
// spends its nodes where modern engines do. It shares the classic search's
// move picker and ordering tables, the table, the quiescence search, the
// evaluation and the child-search step; what differs is how a node decides
// what to search and how deep.

#include "search/worker.h"

// Fail-soft negamax on the worker's position, from ply `ply`; a window wider
// than a null window is a node of the principal variation.
int StrongSearch(Worker& worker, int alpha, int beta, int depth, int ply);
