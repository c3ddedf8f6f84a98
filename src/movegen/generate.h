#pragma once

// Pseudo-legal moves of a side that is not in check: each obeys its piece's
// movement rules and lands on no own piece, but may leave the King attacked.

#include "board/position.h"
#include "movegen/movelist.h"

// Appends the captures, each scored PieceWeight(victim) - (defended ? weight(mover) : 0)
// unless `scoring` says otherwise, when their score slots are left as they were.
void GenerateCaptures(MoveList& list, const Position& pos, CaptureScoring scoring = CaptureScoring::Scored);
// Appends the quiet moves; their score slots are left as they were.
void GenerateQuiets(MoveList& list, const Position& pos);
// Empties the list, then captures followed by quiet moves.
void GenerateMoves(MoveList& list, const Position& pos, CaptureScoring scoring = CaptureScoring::Scored);
