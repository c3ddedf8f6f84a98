// Cannon check evasions. Apart from the two-screen lines, every move here is
// a move of the screen, which stands on one line through its King and so on
// no other: it needs no pin test, only the test that a second enemy Cannon
// is not lined up behind the checking one.

#include "movegen/cannon_evasions.h"

#include "board/tables.h"
#include "movegen/append_moves.h"
#include "movegen/interpose.h"
#include "movegen/legality.h"
#include "movegen/pins.h"

namespace {

// x lies strictly between a and b.
inline bool Between(int x, int a, int b) { return (x - a) * (x - b) < 0; }

inline int SideToMove(const Position& pos) { return static_cast<int>(pos.sideToMove); }

inline bool IsOwn(const Position& pos, int square) { return SlotSide(pos.board[square]) == SideToMove(pos); }

// The enemy Cannon with the other instance number.
int OtherCannon(const Position& pos, int cannon) {
  const int instance = SlotInstance(pos.board[cannon]);
  return PieceOf(pos, Opponent(SideToMove(pos)), Cannon, 3 - instance);
}

// An own screen that may leave its line: no second Cannon lined up behind
// the checking one would take over the check.
bool IsMovableScreen(const Position& pos, int screen, int cannon) {
  return IsOwn(pos, screen) &&
         !IsLinedUpBehind(pos, screen, OtherCannon(pos, cannon), Opponent(SideToMove(pos)));
}

// A second screen between the Cannon and its screen: too far from the King
// for a Rook, Cannon or Pawn arriving across the line to be pinned.
void BlockBeforeScreen(MoveList& list, const Position& pos, int q, const Screen& screen) {
  const InterposeRule rule = {
      .alongRank = screen.alongFile,
      .alongFile = !screen.alongFile,
      .sidewaysPawns = screen.alongFile,
      .rookPins = 0,
      .cannonPinsOnFile = 0,
      .cannonPinsOnRank = 0,
      .minorPins = AllPins,
      .pawnPins = 0,
      .screen = screen.square,
  };
  Interpose(list, pos, q, rule);
}

// A second screen between the screen and the King: a piece arriving across
// the line may have stood on the leg of a Knight aimed at the King.
void BlockAfterScreen(MoveList& list, const Position& pos, int q, const Screen& screen) {
  const InterposeRule rule = {
      .alongRank = screen.alongFile,
      .alongFile = !screen.alongFile,
      .sidewaysPawns = screen.alongFile,
      .rookPins = KnightLegPin,
      .cannonPinsOnFile = KnightLegPin,
      .cannonPinsOnRank = KnightLegPin,
      .minorPins = AllPins,
      .pawnPins = KnightLegPin,
      .screen = screen.square,
  };
  Interpose(list, pos, q, rule);
}

// Whether a piece landing on `to` would become the only screen of the other
// enemy Cannon, which sees the King along the King's other line.
bool BecomesScreen(const Position& pos, int to, int king, int otherCannon, bool checkAlongFile) {
  if (otherCannon == 0) return false;
  if (checkAlongFile)
    return RankOf(to) == RankOf(otherCannon) && Between(FileOf(to), FileOf(king), FileOf(otherCannon)) &&
           FirstOnRank(pos, king, otherCannon);
  return FileOf(to) == FileOf(otherCannon) && Between(RankOf(to), RankOf(king), RankOf(otherCannon)) &&
         FirstOnFile(pos, king, otherCannon);
}

// A Rook or Cannon screen sliding across the check line: captures on the
// far and near side, then the empty squares, farthest first.
void SlideAcross(MoveList& list, const Position& pos, int from, bool cannon, bool checkAlongFile) {
  const int enemy = Opponent(SideToMove(pos));
  const SlideSquares& line = checkAlongFile ? RankSquaresOf(pos, from) : FileSquaresOf(pos, from);
  const auto target = [&](int byte) { return checkAlongFile ? RankTarget(from, byte) : FileTarget(from, byte); };
  for (const int to : {target(cannon ? line.secondHigh : line.firstHigh), target(cannon ? line.secondLow : line.firstLow)})
    if (SlotSide(pos.board[to]) == enemy) AppendCapture(list, pos, from, to);
  AppendLineQuiets(list, from, target(line.farEmptyHigh), target(line.farEmptyLow), checkAlongFile ? 1 : 16);
}

void MoveScreen(MoveList& list, const Position& pos, int screen, int cannon, bool checkAlongFile, bool linedUp) {
  const int side = SideToMove(pos), enemy = Opponent(side);
  const int king = KingSquare(pos, side);
  const int type = SlotType(pos.board[screen]);
  if (linedUp && type != Cannon) return;

  switch (type) {
    case Rook: SlideAcross(list, pos, screen, false, checkAlongFile); return;
    case Cannon: {
      // Along the check line a Cannon screen jumps the checking Cannon or its
      // own King. With a second Cannon lined up, only the jump over the
      // checking Cannon (which takes that second one) leaves the King safe.
      const SlideSquares& line = checkAlongFile ? FileSquaresOf(pos, screen) : RankSquaresOf(pos, screen);
      const auto target = [&](int byte) { return checkAlongFile ? FileTarget(screen, byte) : RankTarget(screen, byte); };
      const int high = target(line.secondHigh), low = target(line.secondLow);
      const bool kingIsHigh = king > screen;
      if (SlotSide(pos.board[high]) == enemy && !(linedUp && kingIsHigh)) AppendCapture(list, pos, screen, high);
      if (SlotSide(pos.board[low]) == enemy && !(linedUp && !kingIsHigh)) AppendCapture(list, pos, screen, low);
      if (!linedUp) SlideAcross(list, pos, screen, true, checkAlongFile);
      return;
    }
    case Pawn: {
      for (const std::uint8_t* target = StepTargets(Pawn, side, screen); *target != 0; ++target) {
        const bool sideways = *target == screen - 1 || *target == screen + 1;
        if (sideways == checkAlongFile) AppendStep(list, pos, screen, *target);
      }
      return;
    }
    default: {
      // Knight, Advisor, Bishop: any step off the line, unless it would put
      // the piece in front of the other Cannon.
      const int otherCannon = OtherCannon(pos, cannon);
      const std::uint8_t* targets = StepTargets(type, side, screen);
      for (int i = 0; targets[i] != 0; ++i) {
        const int to = targets[i];
        if (type == Knight && pos.board[KnightLegs[screen][i]] != 0) continue;
        if (type == Bishop && pos.board[(screen + to) / 2] != 0) continue;
        if (BecomesScreen(pos, to, king, otherCannon, checkAlongFile)) continue;
        AppendStep(list, pos, screen, to);
      }
      return;
    }
  }
}

// Whether the piece on `from` may move to `to` by its movement rules.
bool CanMove(const Position& pos, int from, int to) {
  const int type = SlotType(pos.board[from]);
  if (type == Advisor && !InPalace[to]) return false;
  if (type == Bishop && ((from ^ to) & 0x80) != 0) return false;
  return IsPseudoLegal(CreateMove(from, to), pos);
}

// A screen that leaves its Cannon's line for `to`, answering the other
// checker there.
void ScreenOnto(MoveList& list, const Position& pos, int screen, int to) {
  if (CanMove(pos, screen, to)) AppendStep(list, pos, screen, to);
}

}  // namespace

Screen FindScreen(const Position& pos, int cannon, int king) {
  if (RankOf(cannon) == RankOf(king)) {
    const SlideSquares& rank = RankSquaresOf(pos, king);
    return FileOf(cannon) > FileOf(king) ? Screen{RankTarget(king, rank.firstHigh), -1, false}
                                         : Screen{RankTarget(king, rank.firstLow), 1, false};
  }
  const SlideSquares& file = FileSquaresOf(pos, king);
  return RankOf(cannon) > RankOf(king) ? Screen{FileTarget(king, file.firstHigh), -16, true}
                                       : Screen{FileTarget(king, file.firstLow), 16, true};
}

void BlockCannonCheck(MoveList& list, const Position& pos, int cannon) {
  const int side = SideToMove(pos);
  const int king = KingSquare(pos, side);
  const Screen screen = FindScreen(pos, cannon, king);
  for (int q = cannon + screen.step; q != screen.square; q += screen.step) BlockBeforeScreen(list, pos, q, screen);
  // Between an enemy Cannon screen and the King, a new piece would only
  // become that Cannon's screen in turn.
  if (SlotCode(pos.board[screen.square]) != PieceCode(Opponent(side), Cannon))
    for (int q = screen.square + screen.step; q != king; q += screen.step) BlockAfterScreen(list, pos, q, screen);
  if (IsOwn(pos, screen.square)) {
    const bool linedUp = IsLinedUpBehind(pos, screen.square, OtherCannon(pos, cannon), Opponent(side));
    MoveScreen(list, pos, screen.square, cannon, screen.alongFile, linedUp);
  }
}

void RookAndCannonEvasions(MoveList& list, const Position& pos, int rook, int cannon) {
  const int king = KingSquare(pos, SideToMove(pos));
  const Screen screen = FindScreen(pos, cannon, king);
  const int step = KingLineStep(king - rook);
  if (screen.square == rook) {
    // The Rook is the Cannon's screen: a piece between King and Rook blocks both.
    for (int q = rook + step; q != king; q += step) InterposeOnLine(list, pos, q, screen.alongFile);
    return;
  }
  // Otherwise only the Cannon's own screen can answer both, by leaving the
  // Cannon's line for the Rook's: on another line it takes the Rook or
  // blocks it; on the same line, beyond the King, a Cannon screen takes the
  // Rook over its own King.
  if (!IsMovableScreen(pos, screen.square, cannon)) return;
  for (int to = rook; to != king; to += step) ScreenOnto(list, pos, screen.square, to);
}

void TwoCannonEvasions(MoveList& list, const Position& pos, int cannon1, int cannon2) {
  const int king = KingSquare(pos, SideToMove(pos));
  const Screen screen1 = FindScreen(pos, cannon1, king), screen2 = FindScreen(pos, cannon2, king);
  // On one line (opposite sides of the King) only King steps remain.
  if (screen1.alongFile == screen2.alongFile) return;
  // A screen that jumps onto the other Cannon's line gives that Cannon a
  // second screen, or takes it.
  const auto switchLines = [&](const Screen& own, int otherCannon, const Screen& other) {
    if (!IsOwn(pos, own.square)) return;
    const int type = SlotType(pos.board[own.square]);
    if (type != Knight && type != Advisor && type != Bishop) return;
    for (int to = king - other.step;; to -= other.step) {
      if (to != other.square) ScreenOnto(list, pos, own.square, to);
      if (to == otherCannon) break;
    }
  };
  switchLines(screen1, cannon2, screen2);
  switchLines(screen2, cannon1, screen1);
}

void CannonAndKnightEvasions(MoveList& list, const Position& pos, int cannon, int knight) {
  const int king = KingSquare(pos, SideToMove(pos));
  const Screen screen = FindScreen(pos, cannon, king);
  if (!IsMovableScreen(pos, screen.square, cannon)) return;
  ScreenOnto(list, pos, screen.square, knight);
  ScreenOnto(list, pos, screen.square, knight + KnightLegOffset(king - knight));
}

void CannonAndPawnEvasions(MoveList& list, const Position& pos, int cannon, int pawn) {
  const int king = KingSquare(pos, SideToMove(pos));
  const Screen screen = FindScreen(pos, cannon, king);
  if (IsMovableScreen(pos, screen.square, cannon)) ScreenOnto(list, pos, screen.square, pawn);
}
