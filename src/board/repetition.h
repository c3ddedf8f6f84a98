#pragma once

// Repetition detection from the move history. Perpetual check loses.

#include "board/position.h"

enum RepetitionFlag : std::uint32_t {
  RepetitionFound = 1,     // the present position repeats an earlier one
  SideToMoveChecked = 2,   // every move of the side to move in the cycle gave check
  OtherSideChecked = 4,    // every move of the other side in the cycle gave check
};

// 0 when no repetition is found; callers pass n = 1.
std::uint32_t RepetitionFlags(const Position& pos, int n);
// -3001 (the side to move checked perpetually), +3001 (its opponent did) or 0.
int RepetitionScore(std::uint32_t flags);
// Whether playing `move` completes a cycle in which the mover gave check with
// every move. The position is restored.
bool LeadsToForbiddenRepetition(Move move, Position& pos);
