#pragma once

// Pawn tests of the endgame recogniser. Rows are counted from the side's own
// back rank (row 0) to the opponent's (row 9). A Pawn is live below row 9,
// low below row 7, and short of the King below the opposing King's row.

#include "board/position.h"

bool HasLivePawn(const Position& pos, int side);
bool HasLowPawn(const Position& pos, int side);
bool HasPawnShortOfKing(const Position& pos, int side);
bool HasLowAndTwoLivePawns(const Position& pos, int side);
bool HasTwoLowPawns(const Position& pos, int side);
bool HasTwoPawnsShortOfKing(const Position& pos, int side);
bool HasThreeLowPawns(const Position& pos, int side);
