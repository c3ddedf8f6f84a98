/*
 * Answers the recogniser's Pawn questions from one scan: CountPawns turns a side's Pawn squares
 * into rows seen from that side and counts three overlapping groups, and each test compares those
 * counts with a threshold. Nothing is cached, so every call scans the slots again.
 */
#include "eval/pawns.h"

namespace {

// Row of a square counted from `side`'s own back rank.
int RowFor(int side, int square) { return side == Red ? 12 - RankOf(square) : RankOf(square) - 3; }

struct PawnCounts {
  int live;
  int low;
  int shortOfKing;
};

// Scans the side's five Pawn slots; a captured Pawn has square 0.
PawnCounts CountPawns(const Position& pos, int side) {
  // The opposing King's row is taken from the Pawns' side, so both rows run the same way.
  const int kingRow = RowFor(side, KingSquare(pos, Opponent(side)));
  PawnCounts counts{0, 0, 0};
  for (int instance = 1; instance <= 5; ++instance) {
    const int square = pos.slotSquare[SlotOf(side, Pawn, instance)];
    // Without this a captured black Pawn, at rank 0, would get row -3 and pass all three tests.
    if (square == 0) continue;
    const int row = RowFor(side, square);
    // A red Pawn on rank 5 is on row 12 - 5 = 7: live, not low, and short of a King on row 8 but
    // not of one on row 7.
    counts.live += row <= 8;
    counts.low += row <= 6;
    counts.shortOfKing += row < kingRow;
  }
  return counts;
}

}  // namespace

bool HasLivePawn(const Position& pos, int side) { return CountPawns(pos, side).live >= 1; }

bool HasLowPawn(const Position& pos, int side) { return CountPawns(pos, side).low >= 1; }

bool HasPawnShortOfKing(const Position& pos, int side) { return CountPawns(pos, side).shortOfKing >= 1; }

bool HasLowAndTwoLivePawns(const Position& pos, int side) {
  const PawnCounts counts = CountPawns(pos, side);
  return counts.low >= 1 && counts.live >= 2;
}

bool HasTwoLowPawns(const Position& pos, int side) { return CountPawns(pos, side).low >= 2; }

bool HasTwoPawnsShortOfKing(const Position& pos, int side) { return CountPawns(pos, side).shortOfKing >= 2; }

bool HasThreeLowPawns(const Position& pos, int side) { return CountPawns(pos, side).low >= 3; }
