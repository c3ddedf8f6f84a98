#pragma once

// The root loops, the principal variation and their output lines.

#include "board/position.h"
#include "movegen/movelist.h"

void PrepareRoot();
int RootChildDepth(int depth, const Position& pos, bool singleReply);
int RootSearch(MoveList& list, Position& pos, int alpha, int beta, int depth, int ply);
int OnlyMoveTest(MoveList& list, Position& pos, int depth);
// Sets easyMove from light searches of depths 1 to 4 on a clock; a periodic
// check that decides a stop ends it early, and the iterations then start.
void EasyMoveTest();
int EasyRootSearch(MoveList& list, Position& pos, int alpha, int beta, int depth, int ply);
// Walks the table's best moves from `pos` (restored afterwards) into the
// principal variation; stops at a repetition, a missing or an illegal move.
void PvFromTable(Position& pos);
// Room for the text of the longest variation: four characters and a blank a move.
constexpr int PvTextCapacity = MaxPly * 5;
// The variation's moves joined by blanks; empty when it holds none.
void PvText(char text[PvTextCapacity]);
void PrintCurrentMove();
// Prints the "info depth ... pv" line of the best move and its variation.
void PrintPrincipalVariation();
// What a new principal variation of an iteration decides, right after its
// line: a mate for the side to move abandons the search ("stop for get mate
// move", once the iterations have started); a score 20 or more below the
// previous iteration's sets scoreDropped and cancels an easy move and a
// decided stop ("find bad").
void ApplyPrincipalVariationRules();
