// Legality without making the move, the on-board probe for moves from
// outside, and the lists of legal moves.

#include "movegen/legality.h"

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/repetition.h"
#include "board/tables.h"
#include "movegen/append_moves.h"
#include "movegen/evasions.h"
#include "movegen/generate.h"

namespace {

// x lies strictly between a and b.
inline bool Between(int x, int a, int b) { return (x - a) * (x - b) < 0; }

// Where the moving piece stands relative to its King's file and rank, and
// whether the move keeps it on that line (a move along the line onto an
// empty square leaves the pieces between King and attacker as they were).
struct MoverLines {
  const Position& pos;
  int from, to, king;
  bool leavesFile, leavesRank;

  MoverLines(const Position& pos_, int from_, int to_, int king_)
      : pos(pos_), from(from_), to(to_), king(king_),
        leavesFile(FileOf(from_) == FileOf(king_) && !(FileOf(to_) == FileOf(king_) && pos_.board[to_] == 0)),
        leavesRank(RankOf(from_) == RankOf(king_) && !(RankOf(to_) == RankOf(king_) && pos_.board[to_] == 0)) {}

  // The mover leaves a line on which it stands between the King and
  // `piece`, that piece being the blocker `nth` seen from the King.
  bool Uncovers(int piece, std::uint16_t SlideMasks::*nth) const {
    if (leavesFile && FileOf(piece) == FileOf(king))
      return Between(RankOf(from), RankOf(king), RankOf(piece)) && (FileMasksOf(pos, king).*nth & RankBit(piece)) != 0;
    if (leavesRank && RankOf(piece) == RankOf(king))
      return Between(FileOf(from), FileOf(king), FileOf(piece)) && (RankMasksOf(pos, king).*nth & FileBit(piece)) != 0;
    return false;
  }
};

}  // namespace

// Shaped for speed: it replaces make, test and unmake for every move the
// search considers, and most moves are decided by a few coordinate compares.
bool IsLegalMove(Move move, const Position& pos) {
  const int side = static_cast<int>(pos.sideToMove), enemy = Opponent(side);
  const int from = FromSquare(move), to = ToSquare(move);
  const int king = KingSquare(pos, side);
  const int type = SlotType(pos.board[from]);

  if (type == King)
    return !FirstOnFile(pos, to, KingSquare(pos, enemy)) && !KingTargetAttacked(pos, enemy, from, to);

  // Only a mover that leaves a line of its King or a Knight's leg beside it,
  // or lands between the King and a Cannon, can expose the King; most do not.
  if (StaysClearOfKing(from, to, king)) return true;

  const MoverLines lines(pos, from, to, king);

  // A Cannon that has the mover as one of its two screens: only taking that
  // Cannon keeps the King covered.
  bool takesPinningCannon = false;
  for (int instance = 1; instance <= 2 && !takesPinningCannon; ++instance) {
    const int cannon = PieceOf(pos, enemy, Cannon, instance);
    if (lines.Uncovers(cannon, &SlideMasks::thirdMask)) {
      if (to != cannon) return false;
      takesPinningCannon = true;
    }
  }
  // A Rook that the mover alone holds off: it may only be taken.
  for (int instance = 1; instance <= 2; ++instance) {
    const int rook = PieceOf(pos, enemy, Rook, instance);
    if (lines.Uncovers(rook, &SlideMasks::secondMask)) return to == rook;
  }

  if (!takesPinningCannon) {
    // A Knight whose leg the mover blocks: only taking that Knight, when it
    // is the only one, is safe.
    bool takesLegKnight = false;
    for (int instance = 1; instance <= 2; ++instance) {
      const int knight = PieceOf(pos, enemy, Knight, instance);
      const int leg = KnightLegOffset(king - knight);
      if (knight == 0 || leg == 0 || knight + leg != from) continue;
      if (takesLegKnight || to != knight) return false;
      takesLegKnight = true;
    }
    if (takesLegKnight) return true;

    // A Cannon that faces the King with nothing between would find the
    // mover as its screen.
    for (int instance = 1; instance <= 2; ++instance) {
      const int cannon = PieceOf(pos, enemy, Cannon, instance);
      if (cannon == 0) continue;
      if (RankOf(to) == RankOf(cannon) && Between(FileOf(to), FileOf(king), FileOf(cannon))) {
        if (FirstOnRank(pos, king, cannon)) return false;
      } else if (FileOf(to) == FileOf(cannon) && Between(RankOf(to), RankOf(king), RankOf(cannon))) {
        if (FirstOnFile(pos, king, cannon)) return false;
      }
    }
    // A Rook alone between the Kings would be attacking the enemy King.
    if (type == Rook) return true;
  }

  // The only piece between the two Kings may not leave their file.
  return !lines.Uncovers(KingSquare(pos, enemy), &SlideMasks::secondMask);
}

bool IsPseudoLegal(Move move, const Position& pos) {
  const int side = static_cast<int>(pos.sideToMove);
  const int from = FromSquare(move), to = ToSquare(move);
  const int piece = pos.board[from], target = pos.board[to];
  if (piece == 0 || SlotSide(piece) != side || SlotSide(target) == side || !OnBoard[to]) return false;

  switch (SlotType(piece)) {
    case Rook:
    case Cannon: {
      const auto nth = SlotType(piece) == Rook ? &SlideMasks::firstMask : &SlideMasks::secondMask;
      if (RankOf(from) == RankOf(to)) {
        const SlideMasks& rank = RankMasksOf(pos, from);
        return ((target != 0 ? rank.*nth : rank.emptyMask) & FileBit(to)) != 0;
      }
      if (FileOf(from) == FileOf(to)) {
        const SlideMasks& file = FileMasksOf(pos, from);
        return ((target != 0 ? file.*nth : file.emptyMask) & RankBit(to)) != 0;
      }
      return false;
    }
    case Knight: {
      const int leg = KnightLegOffset(to - from);
      return leg != 0 && pos.board[from + leg] == 0;
    }
    case King: return InPalace[to] && StepKind(to - from) == 1;
    case Advisor: return StepKind(to - from) == 2;
    case Bishop: return StepKind(to - from) == 3 && pos.board[(from + to) / 2] == 0;
    default: {
      return to == FrontOf(from, side) || (AcrossRiver(side, from) && (to == from - 1 || to == from + 1));
    }
  }
}

bool MoveKeepsKingSafe(Move move, Position& pos) {
  const int side = static_cast<int>(pos.sideToMove), enemy = Opponent(side);
  const int captured = MakeOnBoard(pos, move);
  const bool safe = !IsAttacked(pos, enemy) && !FirstOnFile(pos, KingSquare(pos, side), KingSquare(pos, enemy));
  UnmakeOnBoard(pos, move, captured);
  return safe;
}

void FilterLegalMoves(MoveList& list, Position& pos) {
  KingShield shield;
  FindKingShield(shield, pos);
  FilterMoves(list, pos, [&shield](Move move, const Position& at) { return IsLegalMove(move, at, shield); }, true);
}

namespace {

// The evasions when the side to move is in check (then true: every one is
// legal), else its pseudo-legal moves. The last history entry, where there
// is one, says whether the side is in check, as in the search; perft, which
// counts these lists, checks that entry with them.
bool GenerateCandidates(MoveList& list, Position& pos, CaptureScoring scoring) {
  CheckInfo checks;
  FindCheckersAfterMove(checks, pos);
  if (checks.count > 0) {
    GenerateEvasions(list, pos, checks);
    return true;
  }
  GenerateMoves(list, pos, scoring);
  return false;
}

// The legal moves; returns whether the side to move is in check.
bool FillLegalMoves(MoveList& list, Position& pos) {
  if (GenerateCandidates(list, pos, CaptureScoring::Scored)) return true;
  FilterLegalMoves(list, pos);
  return false;
}

}  // namespace

void GenerateLegalMoves(MoveList& list, Position& pos) { FillLegalMoves(list, pos); }

int CountLegalMoves(Position& pos) {
  MoveList list;
  // A count needs no order, so the captures go unscored.
  if (GenerateCandidates(list, pos, CaptureScoring::Unscored)) return list.count;
  KingShield shield;
  FindKingShield(shield, pos);
  int count = 0;
  for (int i = 0; i < list.count; ++i) count += IsLegalMove(list.moves[i], pos, shield) ? 1 : 0;
  return count;
}

void GenerateRootMoves(MoveList& list, Position& pos) {
  if (!FillLegalMoves(list, pos)) FilterMoves(list, pos, LeadsToForbiddenRepetition, false);
}

bool IsLegalInPosition(Move move, Position& pos) {
  MoveList legal;
  GenerateLegalMoves(legal, pos);
  for (int i = 0; i < legal.count; ++i)
    if (legal.moves[i] == move) return true;
  return false;
}
