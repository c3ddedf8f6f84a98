#pragma once

// The last lines of a search: the final statistics and the one "bestmove"
// or "nobestmove" line.

#include "search/worker.h"

// How a search ends: with a best move, with no legal move to play, or (depth
// 0) with the static evaluation alone.
enum class SearchOutcome { BestMove, NoLegalMove, StaticScore };

void PrintFinalLines(Worker& worker, SearchOutcome outcome);
// The statistics line and "bestmove", with the ponder move when the
// variation begins with the best move.
void PrintBestMove(const Worker& worker);
