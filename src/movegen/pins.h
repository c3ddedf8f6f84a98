#pragma once

// Pin tests of the evasion generator: whether taking a piece off its square
// would let the opponent attack the King, decided from the sliding masks of
// the King's lines without making a move.

#include <array>
#include <cstdint>

#include "board/position.h"

// The ways a piece can be pinned; each evasion generator asks only for the
// clauses that can hold for the mover it considers.
enum PinClause : unsigned {
  RookPin = 1,         // the only piece between the King and a Rook
  CannonPin = 2,       // one of the two pieces between the King and a Cannon
  KnightLegPin = 4,    // the leg of a Knight aimed at the King
  FacingKingsPin = 8,  // the only piece between the two Kings
  LinePins = RookPin | CannonPin | KnightLegPin,
  AllPins = LinePins | FacingKingsPin,
};

// Whether the piece on `square` (of side attacker ^ 3) is pinned by side
// `attacker` under one of `clauses`. The square the piece goes to is not
// looked at.
bool IsPinned(const Position& pos, int square, int attacker, unsigned clauses = AllPins);
// Whether the Cannon of `attacker` on `cannon` has exactly two pieces, one of
// them on `square`, between it and the other side's King on a common line.
bool IsLinedUpBehind(const Position& pos, int square, int cannon, int attacker);
// Whether `square` is the leg of a Knight of `attacker` aimed at the other King.
bool IsKnightLeg(const Position& pos, int square, int attacker);

// The unit step from a square toward a King, indexed by d = king - square
// (centred): +-1 along a rank up to five files, +-16 along a file, else 0.
// Read with d = square - king it is the step from the King toward the square.
constexpr std::array<std::int8_t, 512> kingLineStep = [] {
  std::array<std::int8_t, 512> table{};
  for (int files = 1; files <= 5; ++files) {
    table[256 + files] = 1;
    table[256 - files] = -1;
  }
  for (int ranks = 1; ranks <= 9; ++ranks) {
    table[256 + 16 * ranks] = 16;
    table[256 - 16 * ranks] = -16;
  }
  return table;
}();

inline int KingLineStep(int difference) { return kingLineStep[difference + 256]; }
