// Evasions built from the check summary: capture the checker, interpose,
// take a Cannon's screen away, or step the King. No move is made: movers are
// found by slot, and pins are read from the King's line masks.

#include "movegen/evasions.h"

#include "board/tables.h"
#include "movegen/append_moves.h"
#include "movegen/cannon_evasions.h"
#include "movegen/generate.h"
#include "movegen/interpose.h"
#include "movegen/legality.h"
#include "movegen/pins.h"

namespace {

// Which pin clauses a capturer of the checker must pass. A Rook never is the
// only piece between the Kings; a Pawn on a Knight's leg aimed at its own
// King is never next to a checker it could take.
constexpr unsigned RookCapturerPins = LinePins;
constexpr unsigned PawnCapturerPins = RookPin | CannonPin | FacingKingsPin;

// Double checks, recognised by these masks in this order.
constexpr std::uint32_t RookAndCannon = RookCheck | CannonCheck;
constexpr std::uint32_t TwoCannons = CannonCheck | Cannon1Check | Cannon2Check;
constexpr std::uint32_t KnightAndCannon = KnightCheck | CannonCheck;
constexpr std::uint32_t PawnAndCannon = PawnCheck | CannonCheck;
constexpr std::uint32_t TwoKnights = KnightCheck | Knight1Check | Knight2Check;

inline bool Has(std::uint32_t flags, std::uint32_t mask) { return (flags & mask) == mask; }

inline int TypeOn(const Position& pos, int square) { return SlotType(pos.board[square]); }

void CaptureChecker(MoveList& list, const Position& pos, int checker) {
  const int side = static_cast<int>(pos.sideToMove), enemy = Opponent(side);
  const SlideMasks& rank = RankMasksOf(pos, checker);
  const SlideMasks& file = FileMasksOf(pos, checker);
  const auto take = [&](int from, unsigned clauses) {
    if (!IsPinned(pos, from, enemy, clauses)) AppendCapture(list, pos, from, checker);
  };
  // Rooks see the checker as the first piece on its file or rank, Cannons
  // as the second.
  for (const int type : {Rook, Cannon}) {
    const auto nth = type == Rook ? &SlideMasks::firstMask : &SlideMasks::secondMask;
    for (int instance = 1; instance <= 2; ++instance) {
      const int from = PieceOf(pos, side, type, instance);
      const bool sees = FileOf(from) == FileOf(checker)   ? (file.*nth & RankBit(from)) != 0
                        : RankOf(from) == RankOf(checker) ? (rank.*nth & FileBit(from)) != 0
                                                          : false;
      if (sees) take(from, type == Rook ? RookCapturerPins : AllPins);
    }
  }
  for (int instance = 1; instance <= 2; ++instance) {
    const int from = PieceOf(pos, side, Knight, instance);
    const int leg = KnightLegOffset(checker - from);
    if (from != 0 && leg != 0 && pos.board[from + leg] == 0) take(from, AllPins);
  }
  const int ownPawn = PieceCode(side, Pawn);
  if (!AcrossRiver(side, checker)) {
    if (InPalace[checker]) {
      for (int instance = 1; instance <= 2; ++instance) {
        const int from = PieceOf(pos, side, Advisor, instance);
        if (StepKind(from - checker) == 2) take(from, AllPins);
      }
    }
    for (int instance = 1; instance <= 2; ++instance) {
      const int from = PieceOf(pos, side, Bishop, instance);
      if (StepKind(from - checker) == 3 && pos.board[(from + checker) / 2] == 0) take(from, AllPins);
    }
  } else {
    for (const int from : {checker - 1, checker + 1})
      if (SlotCode(pos.board[from]) == ownPawn) take(from, PawnCapturerPins);
  }
  const int behind = BehindOf(checker, side);
  if (SlotCode(pos.board[behind]) == ownPawn) take(behind, PawnCapturerPins);
}

void BlockCheck(MoveList& list, const Position& pos, int checker) {
  const int king = KingSquare(pos, static_cast<int>(pos.sideToMove));
  switch (TypeOn(pos, checker)) {
    case Rook: {
      const int step = KingLineStep(king - checker);
      for (int q = checker + step; q != king; q += step) InterposeOnLine(list, pos, q, step == 16 || step == -16);
      break;
    }
    case Knight: InterposeOnSquare(list, pos, checker + KnightLegOffset(king - checker)); break;
    case Cannon: BlockCannonCheck(list, pos, checker); break;
    default: break;  // a Pawn's check cannot be blocked
  }
}

void KingEvasions(MoveList& list, const Position& pos, const CheckInfo& checks) {
  const int side = static_cast<int>(pos.sideToMove), enemy = Opponent(side);
  const int king = KingSquare(pos, side), enemyKing = KingSquare(pos, enemy);
  for (const std::uint8_t* target = KingMoves[king]; *target != 0; ++target) {
    const int to = *target;
    if (pos.board[to] == 0) {
      // Still on the line of a checking Rook or Cannon.
      bool onCheckLine = false;
      for (std::uint32_t i = 0; i < checks.count; ++i) {
        const int checker = static_cast<int>(checks.checkers[i]);
        const int type = TypeOn(pos, checker);
        if ((type == Rook || type == Cannon) && (RankOf(checker) == RankOf(to) || FileOf(checker) == FileOf(to)))
          onCheckLine = true;
      }
      if (onCheckLine) continue;
    } else if (SlotSide(pos.board[to]) == side) {
      continue;
    }
    if (FirstOnFile(pos, to, enemyKing) || KingTargetAttacked(pos, enemy, king, to)) continue;
    AppendMove(list, CreateMove(king, to), PieceWeight[pos.board[to]]);
  }
}

// Three checkers with a Cannon among them leave room for a single move that
// answers all of them (a screen stepping onto the common leg of two
// Knights). Such positions are rare enough to test every move.
void TestEveryMove(MoveList& list, Position& pos) {
  GenerateMoves(list, pos);
  FilterMoves(list, pos, MoveKeepsKingSafe, true);
}

// The moves other than King steps that answer two checks at once.
void AnswerDoubleCheck(MoveList& list, const Position& pos, const CheckInfo& checks) {
  const int first = static_cast<int>(checks.checkers[0]), second = static_cast<int>(checks.checkers[1]);
  const auto ofType = [&](int type) { return TypeOn(pos, first) == type ? first : second; };
  const std::uint32_t flags = checks.flags;
  if (Has(flags, RookAndCannon)) {
    RookAndCannonEvasions(list, pos, ofType(Rook), ofType(Cannon));
  } else if (Has(flags, TwoCannons)) {
    TwoCannonEvasions(list, pos, first, second);
  } else if (Has(flags, KnightAndCannon)) {
    CannonAndKnightEvasions(list, pos, ofType(Cannon), ofType(Knight));
  } else if (Has(flags, PawnAndCannon)) {
    CannonAndPawnEvasions(list, pos, ofType(Cannon), ofType(Pawn));
  } else if (Has(flags, TwoKnights)) {
    // Both Knights are blocked at once only through a common leg.
    const int king = KingSquare(pos, static_cast<int>(pos.sideToMove));
    const int leg1 = first + KnightLegOffset(king - first), leg2 = second + KnightLegOffset(king - second);
    if (leg1 == leg2) InterposeOnSquare(list, pos, leg1);
  }
  // Any other pair (Rook and Knight, Rook and Pawn, Knight and Pawn, two
  // Rooks, two Pawns) leaves only the King steps.
}

}  // namespace

void GenerateEvasions(MoveList& list, Position& pos, const CheckInfo& checks) {
  list.count = 0;
  if (checks.count == 1) {
    const int checker = static_cast<int>(checks.checkers[0]);
    CaptureChecker(list, pos, checker);
    BlockCheck(list, pos, checker);
  } else if (checks.count == 2) {
    AnswerDoubleCheck(list, pos, checks);
  } else if (checks.flags & CannonCheck) {
    TestEveryMove(list, pos);
    return;
  }
  KingEvasions(list, pos, checks);
}

bool HasEvasion(Position& pos, const CheckInfo& checks) {
  MoveList list;
  GenerateEvasions(list, pos, checks);
  return list.count > 0;
}

bool IsCheckmated(Position& pos) {
  CheckInfo checks;
  FindCheckers(checks, pos);
  return checks.count > 0 && !HasEvasion(pos, checks);
}
