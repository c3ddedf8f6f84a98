#pragma once

// Leaf count of the legal move tree.

#include <cstdint>

#include "board/position.h"
#include "movegen/movelist.h"

// Counted over the legal moves of GenerateLegalMoves, the lists the search
// and the root use: the evasions in check, else the generated moves that pass
// the make-free legality test (at the last ply only counted, by
// CountLegalMoves). Whether a side is in check comes from the check flag
// that MakeMove records, which the count thereby checks too.
std::uint64_t Perft(Position& pos, int depth);
