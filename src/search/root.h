#pragma once

// The root loops, the principal variation and their output lines.

#include "board/position.h"
#include "movegen/movelist.h"

void PrepareRoot();
int RootChildDepth(int depth, const Position& pos, bool singleReply);
int RootSearch(MoveList& list, Position& pos, int alpha, int beta, int depth, int ply);
int OnlyMoveTest(MoveList& list, Position& pos, int depth);
void EasyMoveTest();
int EasyRootSearch(MoveList& list, Position& pos, int alpha, int beta, int depth, int ply);
void PvFromTable(Position& pos);
void PrintCurrentMove();
void PrintPrincipalVariation();
