#pragma once

// Leaf count of the legal move tree.

#include <cstdint>

#include "board/position.h"
#include "movegen/movelist.h"

// The legal moves as the search finds them: the evasions in check, else the
// generated moves that pass the make-free legality test.
void PerftMoves(MoveList& list, Position& pos);
std::uint64_t Perft(Position& pos, int depth);
