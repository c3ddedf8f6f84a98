// Pseudo-legal captures and quiet moves of a side that is not in check.
// They run at every interior node: pieces come from the slot table, and each
// Rook or Cannon direction is one sliding-table read.

#include "movegen/generate.h"

#include <array>

#include "movegen/append_moves.h"

namespace {

// The move from the same square as `move` to `step` beyond its target.
constexpr Move MoveOnBy(Move move, int step) { return static_cast<Move>(move + step * 256); }

// Captures are gathered in two passes. The first writes each candidate at
// the cursor and moves the cursor on only when an enemy piece stands on the
// target, which spares the generator's least predictable test a branch;
// ScoreCaptures then scores what was kept. An enemy piece's slot has the
// enemy's side bits set; an empty square, the margin included, has none.
inline Move* KeepIf(Move* out, Move move, bool keep) {
  *out = move;
  return out + keep;
}

inline Move* KeepIfEnemy(Move* out, const Position& pos, int from, int to, unsigned enemy) {
  return KeepIf(out, CreateMove(from, to), (pos.board[to] & enemy) != 0);
}

void ScoreCaptures(MoveList& list, const Position& pos, int first) {
  for (int i = first; i < list.count; ++i) {
    const Move move = list.moves[i];
    list.scores[i] = static_cast<std::int16_t>(CaptureScore(pos, FromSquare(move), ToSquare(move)));
  }
}

// The targets of a slider: the first blockers (Rook) or the second (Cannon)
// in the four directions. A missing blocker names the slider's own square,
// which holds an own piece and is never kept.
template <int Type>
Move* SliderCaptures(Move* out, const Position& pos, int side, int instance) {
  const int from = PieceOf(pos, side, Type, instance);
  if (from == 0) return out;
  constexpr bool cannon = Type == Cannon;
  const unsigned enemy = SideBits(Opponent(side));
  const SlideSquares& rank = RankSquaresOf(pos, from);
  const SlideSquares& file = FileSquaresOf(pos, from);
  out = KeepIfEnemy(out, pos, from, RankTarget(from, cannon ? rank.secondHigh : rank.firstHigh), enemy);
  out = KeepIfEnemy(out, pos, from, RankTarget(from, cannon ? rank.secondLow : rank.firstLow), enemy);
  out = KeepIfEnemy(out, pos, from, FileTarget(from, cannon ? file.secondHigh : file.firstHigh), enemy);
  return KeepIfEnemy(out, pos, from, FileTarget(from, cannon ? file.secondLow : file.firstLow), enemy);
}

// The empty squares of each direction, farthest first.
void SliderQuiets(MoveList& list, const Position& pos, int from) {
  if (from == 0) return;
  const SlideSquares& rank = RankSquaresOf(pos, from);
  const SlideSquares& file = FileSquaresOf(pos, from);
  AppendLineQuiets(list, from, RankTarget(from, rank.farEmptyHigh), RankTarget(from, rank.farEmptyLow), 1);
  AppendLineQuiets(list, from, FileTarget(from, file.farEmptyHigh), FileTarget(from, file.farEmptyLow), 16);
}

// Whether step i of a piece of Type on `from`, to `to`, is open: a Knight
// needs an empty leg, a Bishop an empty eye.
template <int Type>
inline bool StepIsOpen(const Position& pos, int from, int i, int to) {
  if constexpr (Type == Knight) return pos.board[KnightLegs[from][i]] == 0;
  if constexpr (Type == Bishop) return pos.board[(from + to) / 2] == 0;
  return true;
}

// The step-table moves of one piece: its open steps to an enemy piece (for
// the King, Advisors and Bishops), kept on the cursor, or to an empty square.
// Shaped for speed: one instance per piece type, so that the inner loop's
// tests are settled at compile time.
template <int Type>
Move* StepCaptures(Move* out, const Position& pos, int side, int instance) {
  const int from = PieceOf(pos, side, Type, instance);
  if (from == 0) return out;
  const std::uint8_t* targets = StepTargets(Type, side, from);
  const unsigned enemy = SideBits(Opponent(side));
  for (int i = 0; targets[i] != 0; ++i) {
    const int to = targets[i];
    out = KeepIf(out, CreateMove(from, to), StepIsOpen<Type>(pos, from, i, to) & ((pos.board[to] & enemy) != 0));
  }
  return out;
}

template <int Type>
void StepQuiets(MoveList& list, const Position& pos, int side, int instance) {
  const int from = PieceOf(pos, side, Type, instance);
  if (from == 0) return;
  const std::uint8_t* targets = StepTargets(Type, side, from);
  for (int i = 0; targets[i] != 0; ++i) {
    const int to = targets[i];
    if (StepIsOpen<Type>(pos, from, i, to) && pos.board[to] == 0) AppendQuiet(list, from, to);
  }
}

// The captures of a Knight and of a Pawn need no step table: a step that
// leaves the board lands on the empty margin of the 16 x 16 grid, so the
// enemy test alone rules it out. The steps come in the tables' order.
Move* KnightCaptures(Move* out, const Position& pos, int side, int instance) {
  const int from = PieceOf(pos, side, Knight, instance);
  if (from == 0) return out;
  // Read around the Knight, so that every step is a fixed offset, of the
  // board and of the move alike.
  const std::uint8_t* around = pos.board + from;
  const unsigned enemy = SideBits(Opponent(side));
  // Nine Knights in ten have no enemy piece on any target at all. Each slot
  // carries its side's bit, so the eight targets' slots taken together show
  // the enemy's bit only when an enemy piece stands on one of them.
  unsigned reached = 0;
  for (const int step : KnightSteps) reached |= around[step];
  if ((reached & enemy) == 0) return out;
  const Move stay = CreateMove(from, from);
  for (int i = 0; i < 8; ++i)
    out = KeepIf(out, MoveOnBy(stay, KnightSteps[i]),
                 ((around[KnightSteps[i]] & enemy) != 0) & (around[KnightStepLegs[i]] == 0));
  return out;
}

Move* PawnCaptures(Move* out, const Position& pos, int side, int instance) {
  const int from = PieceOf(pos, side, Pawn, instance);
  if (from == 0) return out;
  const unsigned enemy = SideBits(Opponent(side));
  out = KeepIfEnemy(out, pos, from, FrontOf(from, side), enemy);
  if (!AcrossRiver(side, from)) return out;
  out = KeepIfEnemy(out, pos, from, from - 1, enemy);
  return KeepIfEnemy(out, pos, from, from + 1, enemy);
}

// The squares of a side's half where its guards can take: PalaceReach for
// the King and Advisors, BishopReach for the Bishops on their seven points.
constexpr unsigned PalaceReach = 1, BishopReach = 2;
constexpr std::array<std::array<std::uint8_t, 256>, 3> GuardReach = [] {
  std::array<std::array<std::uint8_t, 256>, 3> reach{};
  for (int side = Red; side <= Black; ++side) {
    for (int rank = 3; rank <= 12; ++rank) {
      const int fromBack = side == Red ? 12 - rank : rank - 3;
      if (fromBack > 4) continue;
      for (int file = 3; file <= 11; ++file) {
        const int column = file - 3;
        std::uint8_t& bits = reach[side][MakeSquare(rank, file)];
        if (fromBack <= 2 && column >= 3 && column <= 5) bits |= PalaceReach;
        if (fromBack % 2 == 0 && column % 2 == 0 && (fromBack / 2 + column / 2) % 2 == 1) bits |= BishopReach;
      }
    }
  }
  return reach;
}();

// Which guards of `side` could take a piece of `enemy` now: the reach bits
// of the squares of the enemy pieces that can cross the river.
inline unsigned GuardTargets(const Position& pos, int side, int enemy) {
  const std::array<std::uint8_t, 256>& reach = GuardReach[side];
  unsigned targets = 0;
  for (int instance = 1; instance <= 2; ++instance)
    for (const int type : {Rook, Cannon, Knight}) targets |= reach[PieceOf(pos, enemy, type, instance)];
  for (int instance = 1; instance <= 5; ++instance) targets |= reach[PieceOf(pos, enemy, Pawn, instance)];
  return targets;
}

// Whether Bishop `instance` of `side` may have a capture. On one of its
// points it reaches only points; off them, where only a position read from
// outside can put it, it is always scanned.
inline bool BishopMayCapture(const Position& pos, int side, int instance, unsigned targets) {
  const int from = PieceOf(pos, side, Bishop, instance);
  return from != 0 && ((targets & BishopReach) != 0 || (GuardReach[side][from] & BishopReach) == 0);
}

}  // namespace

// Each Advisor comes before a Bishop among the captures, both Advisors
// first among the quiet moves.
void GenerateCaptures(MoveList& list, const Position& pos, CaptureScoring scoring) {
  const int side = static_cast<int>(pos.sideToMove), enemy = Opponent(side);
  Move* out = list.moves + list.count;
  out = SliderCaptures<Rook>(out, pos, side, 1);
  out = SliderCaptures<Rook>(out, pos, side, 2);
  out = SliderCaptures<Cannon>(out, pos, side, 1);
  out = SliderCaptures<Cannon>(out, pos, side, 2);
  for (int instance = 1; instance <= 2; ++instance) out = KnightCaptures(out, pos, side, instance);
  const unsigned targets = GuardTargets(pos, side, enemy);
  if (targets & PalaceReach) {
    out = StepCaptures<King>(out, pos, side, 1);
    out = StepCaptures<Advisor>(out, pos, side, 1);
  }
  if (BishopMayCapture(pos, side, 1, targets)) out = StepCaptures<Bishop>(out, pos, side, 1);
  if (targets & PalaceReach) out = StepCaptures<Advisor>(out, pos, side, 2);
  if (BishopMayCapture(pos, side, 2, targets)) out = StepCaptures<Bishop>(out, pos, side, 2);
  for (int instance = 1; instance <= 5; ++instance) out = PawnCaptures(out, pos, side, instance);
  const int first = list.count;
  list.count = static_cast<int>(out - list.moves);
  if (scoring == CaptureScoring::Scored) ScoreCaptures(list, pos, first);
}

void GenerateQuiets(MoveList& list, const Position& pos) {
  const int side = static_cast<int>(pos.sideToMove);
  for (const int type : {Rook, Cannon})
    for (int instance = 1; instance <= 2; ++instance) SliderQuiets(list, pos, PieceOf(pos, side, type, instance));
  for (int instance = 1; instance <= 2; ++instance) StepQuiets<Knight>(list, pos, side, instance);
  StepQuiets<King>(list, pos, side, 1);
  StepQuiets<Advisor>(list, pos, side, 1);
  StepQuiets<Advisor>(list, pos, side, 2);
  StepQuiets<Bishop>(list, pos, side, 1);
  StepQuiets<Bishop>(list, pos, side, 2);
  for (int instance = 1; instance <= 5; ++instance) StepQuiets<Pawn>(list, pos, side, instance);
}

void GenerateMoves(MoveList& list, const Position& pos, CaptureScoring scoring) {
  list.count = 0;
  GenerateCaptures(list, pos, scoring);
  GenerateQuiets(list, pos);
}
