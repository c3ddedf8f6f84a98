#pragma once

// The root loops over the worker's root moves, the principal variation and
// their reports.

#include "board/position.h"
#include "movegen/movelist.h"
#include "search/manager.h"
#include "search/worker.h"

// Puts the table's move first and orders the rest, with fresh evaluation flags.
void PrepareRoot(Worker& worker);
int RootChildDepth(int depth, const Position& pos, bool singleReply);
// One iteration over the root moves of the worker's position, ply 0, in
// the window of search/aspiration.h: a helper's, which only fills the
// table, and the main worker's, which also reports its moves and lines and
// applies the rules of a new best move. Returns the iteration's score.
int RootSearch(Worker& worker, int depth);
int RootSearch(SearchManager& manager, Worker& worker, int depth);
// Whether any root move but the first escapes mate: the best score of the
// others in a window just above being mated.
int OnlyMoveTest(Worker& worker, int depth);
// Tells the time manager whether light searches of depths 1 to 4 find an
// easy move, on a clock; a periodic check that decides a stop ends it
// early, and the iterations then start.
void EasyMoveTest(SearchManager& manager, Worker& worker);
int EasyRootSearch(Worker& worker, int alpha, int beta, int depth);
// Plays `first`, then the table's best moves, from `pos` (restored
// afterwards) into `variation`, ended by NoMove; stops at a repetition, a
// missing or an illegal move.
void VariationFromTable(const TranspositionTable& table, Position& pos, Move first, Move* variation);
// The variation of the worker's best move, then the table's moves after it,
// into its principal variation.
void PvFromTable(Worker& worker);
// Reports the root move being searched, once the first second has passed.
void ReportCurrentMove(SearchManager& manager);
// Reports the main worker's best move and its variation.
void ReportPrincipalVariation(SearchManager& manager, const Worker& worker);
// Reports a variation of the main worker's iteration with its score;
// lineNumber counts the lines of a search for several best moves from 1,
// and is 0 for the single line of the usual search.
void ReportVariation(SearchManager& manager, const Worker& worker, int score, const Move* variation, int lineNumber);
// What a new principal variation of an iteration decides, right after its
// line: a mate for the side to move abandons the search ("stop for get mate
// move", once the iterations have started); a score 20 or more below the
// previous iteration's sets scoreDropped and cancels an easy move and a
// decided stop ("find bad").
void ApplyPrincipalVariationRules(SearchManager& manager, Worker& worker);
// The falling-score half of those rules alone, for a score of the
// worker's iteration: its best line's, or the bound below a window.
void ApplyScoreDropRule(SearchManager& manager, const Worker& worker, int score);
