// Pin tests. They run for every candidate evasion, so each clause is a few
// comparisons against the masks of the King's rank and file.

#include "movegen/pins.h"

#include "board/tables.h"
#include "movegen/append_moves.h"

namespace {

// x lies strictly between a and b.
inline bool Between(int x, int a, int b) { return (x - a) * (x - b) < 0; }

// One line (rank or file) through the King, with the King's entry on it.
struct KingLine {
  int king;
  bool alongFile;
  const SlideMasks& masks;

  bool Holds(int square) const { return alongFile ? FileOf(square) == FileOf(king) : RankOf(square) == RankOf(king); }
  int Place(int square) const { return alongFile ? RankOf(square) : FileOf(square); }
  unsigned Bit(int square) const { return alongFile ? RankBit(square) : FileBit(square); }

  // `piece` stands on this line beyond `square` (itself on the line), and
  // is the blocker seen from the King that `nth` names.
  bool Behind(int square, int piece, std::uint16_t SlideMasks::*nth) const {
    return Holds(piece) && Between(Place(square), Place(king), Place(piece)) && (masks.*nth & Bit(piece)) != 0;
  }
};

inline KingLine LineThrough(const Position& pos, int king, int square, bool& found) {
  const bool alongFile = FileOf(square) == FileOf(king);
  found = alongFile || RankOf(square) == RankOf(king);
  return {king, alongFile, alongFile ? FileMasksOf(pos, king) : RankMasksOf(pos, king)};
}

}  // namespace

bool IsKnightLeg(const Position& pos, int square, int attacker) {
  const int king = KingSquare(pos, Opponent(attacker));
  for (int instance = 1; instance <= 2; ++instance) {
    const int knight = PieceOf(pos, attacker, Knight, instance);
    const int leg = KnightLegOffset(king - knight);
    if (knight != 0 && leg != 0 && knight + leg == square) return true;
  }
  return false;
}

bool IsPinned(const Position& pos, int square, int attacker, unsigned clauses) {
  const int king = KingSquare(pos, Opponent(attacker));
  bool onLine = false;
  const KingLine line = LineThrough(pos, king, square, onLine);
  if (onLine) {
    for (int instance = 1; instance <= 2; ++instance) {
      if ((clauses & RookPin) && line.Behind(square, PieceOf(pos, attacker, Rook, instance), &SlideMasks::secondMask))
        return true;
      if ((clauses & CannonPin) && line.Behind(square, PieceOf(pos, attacker, Cannon, instance), &SlideMasks::thirdMask))
        return true;
    }
    if ((clauses & FacingKingsPin) && line.alongFile &&
        line.Behind(square, KingSquare(pos, attacker), &SlideMasks::secondMask))
      return true;
    // A square on a line of the King is never a Knight's leg.
    return false;
  }
  return (clauses & KnightLegPin) && IsKnightLeg(pos, square, attacker);
}

bool IsLinedUpBehind(const Position& pos, int square, int cannon, int attacker) {
  const int king = KingSquare(pos, Opponent(attacker));
  bool onLine = false;
  const KingLine line = LineThrough(pos, king, square, onLine);
  return onLine && line.Behind(square, cannon, &SlideMasks::thirdMask);
}
