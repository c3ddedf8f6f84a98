#pragma once

// Attack questions answered without making a move, from the sliding tables
// under the current occupancy. None of these knows the rule that the Kings
// may not face each other; the legality tests apply it with FirstOnFile.

#include "board/position.h"

// Kinds of check in CheckInfo::flags.
enum CheckFlag : std::uint32_t {
  KnightCheck = 0x01,
  Knight1Check = 0x02,
  Knight2Check = 0x04,
  RookCheck = 0x08,
  CannonCheck = 0x10,
  Cannon1Check = 0x20,
  Cannon2Check = 0x40,
  PawnCheck = 0x80,
};

// The pieces that give check to the side to move. `checkers` has room for
// every piece that can check at once (two Rooks, Cannons and Knights, three Pawns).
struct CheckInfo {
  std::uint32_t count;
  std::uint32_t flags;
  std::uint32_t checkers[9];  // squares, in the order found
};

void FindCheckers(CheckInfo& info, const Position& pos);
// FindCheckers for a position whose move history is the line that reached
// it, as in the search: most moves give no check, and the last history
// entry already says whether this one did.
void FindCheckersAfterMove(CheckInfo& info, const Position& pos);
// Whether side `attacker` attacks the King of the other side.
bool IsAttacked(const Position& pos, int attacker);
// Whether a piece of `side`, other than one on `square`, attacks `square`.
bool SquareAttacked(const Position& pos, int side, int square);
// Whether `to` would be attacked by `side` once the other side's King has
// stepped there from `from` (taking whatever stands on `to`).
bool KingTargetAttacked(const Position& pos, int side, int from, int to);
// a and b share a rank (file) and b is the first occupied square seen from a.
bool FirstOnRank(const Position& pos, int a, int b);
bool FirstOnFile(const Position& pos, int a, int b);
