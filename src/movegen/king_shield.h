#pragma once

// What can make a move of a side that is not in check illegal, found once
// for a node: the squares whose piece may not simply leave (a pin of any
// kind) and the empty squares no piece may step onto (between the King and a
// Cannon that faces it with nothing between). A move that is no King move
// and touches neither set is legal, so that the search decides most moves
// with two bit tests.

#include <cstdint>

#include "board/position.h"

struct SquareSet {
  std::uint64_t words[4];

  void Add(int square) { words[square >> 6] |= std::uint64_t{1} << (square & 63); }
  bool Has(int square) const { return ((words[square >> 6] >> (square & 63)) & 1) != 0; }
};

struct KingShield {
  SquareSet pinned;   // a piece here may only move in some ways, or not at all
  SquareSet blocked;  // a piece that steps here screens a Cannon for it

  // Whether a move other than a King move, from `from` to `to`, is legal by
  // the shield alone.
  bool Clears(int from, int to) const { return !pinned.Has(from) && !blocked.Has(to); }
};

void FindKingShield(KingShield& shield, const Position& pos);

// A node's shield is looked for at the first move that needs it: most nodes
// cut off before any move comes near the King's lines.
struct NodeLegality {
  bool found;
  KingShield shield;
};

inline void ResetNodeLegality(NodeLegality& legality) { legality.found = false; }
