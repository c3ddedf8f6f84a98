#pragma once

// The last lines of a search: the final statistics and the one "bestmove"
// or "nobestmove" line.

#include "search/manager.h"
#include "search/worker.h"

// How a search ends: with a best move, with no legal move to play, or (depth
// 0) with the static evaluation alone.
enum class SearchOutcome { BestMove, NoLegalMove, StaticScore };

// The main worker's answer.
void ReportFinalLines(SearchManager& manager, Worker& worker, SearchOutcome outcome);
// The statistics line and "bestmove", with the ponder move when the
// variation begins with the best move.
void ReportBestMove(const SearchManager& manager, const Worker& worker);
