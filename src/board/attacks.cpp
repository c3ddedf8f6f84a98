// Attack tests. They run at every node, so each is a handful of table reads:
// the two slide entries of the target square and the attackers' squares.

#include "board/attacks.h"

#include <initializer_list>

#include "board/tables.h"

namespace {

// The rank and file entries of one target square under the current masks.
struct LineView {
  int square;
  const SlideMasks& rank;
  const SlideMasks& file;

  LineView(const Position& pos, int target)
      : square(target), rank(RankMasksOf(pos, target)), file(FileMasksOf(pos, target)) {}

  // Whether `piece` is the blocker picked by `nth` (first, second, third)
  // seen from the target along their common line. A missing piece (square
  // 0) shares no line with a board square.
  bool Sees(int piece, std::uint16_t SlideMasks::*nth) const {
    if (FileOf(piece) == FileOf(square)) return (file.*nth & RankBit(piece)) != 0;
    if (RankOf(piece) == RankOf(square)) return (rank.*nth & FileBit(piece)) != 0;
    return false;
  }
};

inline bool KnightAttacks(const Position& pos, int knight, int target) {
  const int leg = KnightLegOffset(target - knight);
  return leg != 0 && pos.board[knight + leg] == 0;
}

// An empty square has code 0, which is no piece's.
inline bool IsPawnOf(const Position& pos, int side, int square) {
  return SlotCode(pos.board[square]) == PieceCode(side, Pawn);
}

// x lies strictly between a and b.
inline bool Between(int x, int a, int b) { return (x - a) * (x - b) < 0; }

// The pieces that never leave their own half: the King and Advisors inside
// the palace, the Bishops with an empty eye. `square` lies on side's own half.
inline bool GuardAttacks(const Position& pos, const SidePieces& pieces, int square) {
  if (InPalace[square]) {
    if (StepKind(pieces(King, 1) - square) == 1) return true;
    for (int instance = 1; instance <= 2; ++instance)
      if (StepKind(pieces(Advisor, instance) - square) == 2) return true;
  }
  for (int instance = 1; instance <= 2; ++instance) {
    const int bishop = pieces(Bishop, instance);
    if (StepKind(bishop - square) == 3 && pos.board[(bishop + square) / 2] == 0) return true;
  }
  return false;
}

}  // namespace

void FindCheckers(CheckInfo& info, const Position& pos) {
  const int side = static_cast<int>(pos.sideToMove), attacker = Opponent(side);
  const int king = KingSquare(pos, side);
  const LineView lines(pos, king);
  const SidePieces pieces(pos, attacker);
  info.count = 0;
  info.flags = 0;
  const auto hit = [&info](int square, std::uint32_t flags) {
    info.checkers[info.count++] = static_cast<std::uint32_t>(square);
    info.flags |= flags;
  };
  for (int instance = 1; instance <= 2; ++instance) {
    const int rook = pieces(Rook, instance);
    if (lines.Sees(rook, &SlideMasks::firstMask)) hit(rook, RookCheck);
  }
  for (int instance = 1; instance <= 2; ++instance) {
    const int cannon = pieces(Cannon, instance);
    if (lines.Sees(cannon, &SlideMasks::secondMask)) hit(cannon, CannonCheck | (instance == 1 ? Cannon1Check : Cannon2Check));
  }
  for (int instance = 1; instance <= 2; ++instance) {
    const int knight = pieces(Knight, instance);
    if (KnightAttacks(pos, knight, king)) hit(knight, KnightCheck | (instance == 1 ? Knight1Check : Knight2Check));
  }
  for (int square : {king - 1, king + 1, BehindOf(king, attacker)})
    if (IsPawnOf(pos, attacker, square)) hit(square, PawnCheck);
}

void FindCheckersAfterMove(CheckInfo& info, const Position& pos) {
  if (pos.historyCount > 0 && !pos.moveHistory[pos.historyCount - 1].givesCheck) {
    info.count = 0;
    info.flags = 0;
    return;
  }
  FindCheckers(info, pos);
}

bool IsAttacked(const Position& pos, int attacker) {
  const int king = KingSquare(pos, Opponent(attacker));
  const LineView lines(pos, king);
  const SidePieces pieces(pos, attacker);
  for (int instance = 1; instance <= 2; ++instance)
    if (lines.Sees(pieces(Rook, instance), &SlideMasks::firstMask)) return true;
  for (int instance = 1; instance <= 2; ++instance)
    if (lines.Sees(pieces(Cannon, instance), &SlideMasks::secondMask)) return true;
  for (int instance = 1; instance <= 2; ++instance)
    if (KnightAttacks(pos, pieces(Knight, instance), king)) return true;
  return IsPawnOf(pos, attacker, king - 1) || IsPawnOf(pos, attacker, king + 1) ||
         IsPawnOf(pos, attacker, BehindOf(king, attacker));
}


// Here and in KingTargetAttacked a piece standing on the target square itself
// never counts, with no test of its own: a square is never a blocker of its
// own lines, a Knight difference of 0 has no leg, and a difference of 0 has
// no step kind.
bool SquareAttacked(const Position& pos, int side, int square) {
  const SidePieces pieces(pos, side);
  // The step pieces first: their tests need no slide entry, and when one of
  // them attacks, the entries are never read.
  for (int instance = 1; instance <= 2; ++instance)
    if (KnightAttacks(pos, pieces(Knight, instance), square)) return true;
  // The Pawns' squares read around the target at fixed offsets, as IsPawnOf
  // would at computed indices.
  const std::uint8_t* around = pos.board + square;
  const int pawn = PieceCode(side, Pawn);
  if (SlotCode(around[BehindOf(0, side)]) == pawn) return true;
  if (AcrossRiver(side, square)) {
    if (SlotCode(around[-1]) == pawn || SlotCode(around[1]) == pawn) return true;
  } else if (GuardAttacks(pos, pieces, square)) {
    return true;
  }
  const LineView lines(pos, square);
  for (int instance = 1; instance <= 2; ++instance)
    if (lines.Sees(pieces(Rook, instance), &SlideMasks::firstMask)) return true;
  for (int instance = 1; instance <= 2; ++instance)
    if (lines.Sees(pieces(Cannon, instance), &SlideMasks::secondMask)) return true;
  return false;
}

bool KingTargetAttacked(const Position& pos, int side, int from, int to) {
  const LineView lines(pos, to);
  const SidePieces pieces(pos, side);
  const bool alongFile = FileOf(from) == FileOf(to);
  const bool alongRank = RankOf(from) == RankOf(to);
  // Whether `from` lies between `to` and a piece on the same line as both.
  const auto kingBetween = [&](int piece) {
    if (alongFile && FileOf(piece) == FileOf(to)) return Between(RankOf(from), RankOf(to), RankOf(piece));
    if (alongRank && RankOf(piece) == RankOf(to)) return Between(FileOf(from), FileOf(to), FileOf(piece));
    return false;
  };

  // A slider that saw the King as a blocker sees one blocker less once it has gone.
  for (int instance = 1; instance <= 2; ++instance) {
    const int rook = pieces(Rook, instance);
    if (lines.Sees(rook, &SlideMasks::firstMask)) return true;
    if (lines.Sees(rook, &SlideMasks::secondMask) && kingBetween(rook)) return true;
  }
  for (int instance = 1; instance <= 2; ++instance) {
    const int cannon = pieces(Cannon, instance);
    if (lines.Sees(cannon, &SlideMasks::secondMask) && !kingBetween(cannon)) return true;
    if (lines.Sees(cannon, &SlideMasks::thirdMask) && kingBetween(cannon)) return true;
  }
  for (int instance = 1; instance <= 2; ++instance)
    if (KnightAttacks(pos, pieces(Knight, instance), to)) return true;
  if (!AcrossRiver(side, to)) {
    if (GuardAttacks(pos, pieces, to)) return true;
  } else if (IsPawnOf(pos, side, to - 1) || IsPawnOf(pos, side, to + 1)) {
    return true;
  }
  return IsPawnOf(pos, side, BehindOf(to, side));
}

bool FirstOnRank(const Position& pos, int a, int b) {
  return RankOf(a) == RankOf(b) && (RankMasksOf(pos, a).firstMask & FileBit(b)) != 0;
}

bool FirstOnFile(const Position& pos, int a, int b) {
  return FileOf(a) == FileOf(b) && (FileMasksOf(pos, a).firstMask & RankBit(b)) != 0;
}
