// Pseudo-legal captures and quiet moves of a side that is not in check.
// They run at every interior node: pieces come from the slot table, and each
// Rook or Cannon direction is one sliding-table read.

#include "movegen/generate.h"

#include <array>

#include "movegen/append_moves.h"

namespace {

// The sliders in the order their moves are listed; the other pieces follow.
struct PieceRef {
  int type, instance;
};

constexpr PieceRef SliderOrder[] = {{Rook, 1}, {Rook, 2}, {Cannon, 1}, {Cannon, 2}};

// An enemy piece's slot has the enemy's side bits set; an empty square, the
// margin included, has none.
inline bool IsEnemy(const Position& pos, int square, int enemy) { return (pos.board[square] & SideBits(enemy)) != 0; }

// The targets of a slider: the first blockers (Rook) or the second (Cannon)
// in the four directions. A missing blocker names the slider's own square,
// which holds an own piece and is skipped.
void SliderCaptures(MoveList& list, const Position& pos, int from, bool cannon, int enemy) {
  const SlideSquares& rank = RankSquaresOf(pos, from);
  const SlideSquares& file = FileSquaresOf(pos, from);
  const int targets[4] = {
      RankTarget(from, cannon ? rank.secondHigh : rank.firstHigh),
      RankTarget(from, cannon ? rank.secondLow : rank.firstLow),
      FileTarget(from, cannon ? file.secondHigh : file.firstHigh),
      FileTarget(from, cannon ? file.secondLow : file.firstLow),
  };
  for (const int to : targets)
    if (IsEnemy(pos, to, enemy)) AppendCapture(list, pos, from, to);
}

// The empty squares of each direction, farthest first.
void SliderQuiets(MoveList& list, const Position& pos, int from) {
  const SlideSquares& rank = RankSquaresOf(pos, from);
  const SlideSquares& file = FileSquaresOf(pos, from);
  AppendLineQuiets(list, from, RankTarget(from, rank.farEmptyHigh), RankTarget(from, rank.farEmptyLow), 1);
  AppendLineQuiets(list, from, FileTarget(from, file.farEmptyHigh), FileTarget(from, file.farEmptyLow), 16);
}

// The step-table moves of one piece: the enemy targets when WantCapture
// (King, Advisor and Bishop), else the empty ones. A Knight needs an empty leg,
// a Bishop an empty eye. Shaped for speed: one instance per piece type and
// kind of move, so that the inner loop's tests are settled at compile time.
template <int Type, bool WantCapture>
void StepMoves(MoveList& list, const Position& pos, int side, int instance) {
  const int from = PieceOf(pos, side, Type, instance);
  if (from == 0) return;
  const std::uint8_t* targets = StepTargets(Type, side, from);
  for (int i = 0; targets[i] != 0; ++i) {
    const int to = targets[i];
    if constexpr (Type == Knight)
      if (pos.board[KnightLegs[from][i]] != 0) continue;
    if constexpr (Type == Bishop)
      if (pos.board[(from + to) / 2] != 0) continue;
    if constexpr (WantCapture) {
      if (IsEnemy(pos, to, Opponent(side))) AppendCapture(list, pos, from, to);
    } else if (pos.board[to] == 0) {
      AppendQuiet(list, from, to);
    }
  }
}

// The captures of a Knight and of a Pawn need no step table: a step that
// leaves the board lands on the empty margin of the 16 x 16 grid, so the
// enemy test alone rules it out. The steps come in the tables' order.
void KnightCaptures(MoveList& list, const Position& pos, int side, int instance) {
  const int from = PieceOf(pos, side, Knight, instance);
  if (from == 0) return;
  // Read around the Knight, so that every step is a fixed offset.
  const std::uint8_t* around = pos.board + from;
  const unsigned enemy = SideBits(Opponent(side));
  for (int i = 0; i < 8; ++i)
    if ((around[KnightSteps[i]] & enemy) != 0 && around[KnightStepLegs[i]] == 0)
      AppendCapture(list, pos, from, from + KnightSteps[i]);
}

void PawnCaptures(MoveList& list, const Position& pos, int side, int instance) {
  const int from = PieceOf(pos, side, Pawn, instance);
  if (from == 0) return;
  const std::uint8_t* around = pos.board + from;
  const unsigned enemy = SideBits(Opponent(side));
  const int forward = FrontOf(0, side);
  if ((around[forward] & enemy) != 0) AppendCapture(list, pos, from, from + forward);
  if (!AcrossRiver(side, from)) return;
  if ((around[-1] & enemy) != 0) AppendCapture(list, pos, from, from - 1);
  if ((around[1] & enemy) != 0) AppendCapture(list, pos, from, from + 1);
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
void GenerateCaptures(MoveList& list, const Position& pos) {
  const int side = static_cast<int>(pos.sideToMove), enemy = Opponent(side);
  for (const PieceRef& slider : SliderOrder) {
    const int from = PieceOf(pos, side, slider.type, slider.instance);
    if (from != 0) SliderCaptures(list, pos, from, slider.type == Cannon, enemy);
  }
  for (int instance = 1; instance <= 2; ++instance) KnightCaptures(list, pos, side, instance);
  const unsigned targets = GuardTargets(pos, side, enemy);
  if (targets & PalaceReach) {
    StepMoves<King, true>(list, pos, side, 1);
    StepMoves<Advisor, true>(list, pos, side, 1);
  }
  if (BishopMayCapture(pos, side, 1, targets)) StepMoves<Bishop, true>(list, pos, side, 1);
  if (targets & PalaceReach) StepMoves<Advisor, true>(list, pos, side, 2);
  if (BishopMayCapture(pos, side, 2, targets)) StepMoves<Bishop, true>(list, pos, side, 2);
  for (int instance = 1; instance <= 5; ++instance) PawnCaptures(list, pos, side, instance);
}

void GenerateQuiets(MoveList& list, const Position& pos) {
  const int side = static_cast<int>(pos.sideToMove);
  for (const PieceRef& slider : SliderOrder) {
    const int from = PieceOf(pos, side, slider.type, slider.instance);
    if (from != 0) SliderQuiets(list, pos, from);
  }
  for (int instance = 1; instance <= 2; ++instance) StepMoves<Knight, false>(list, pos, side, instance);
  StepMoves<King, false>(list, pos, side, 1);
  StepMoves<Advisor, false>(list, pos, side, 1);
  StepMoves<Advisor, false>(list, pos, side, 2);
  StepMoves<Bishop, false>(list, pos, side, 1);
  StepMoves<Bishop, false>(list, pos, side, 2);
  for (int instance = 1; instance <= 5; ++instance) StepMoves<Pawn, false>(list, pos, side, instance);
}

void GenerateMoves(MoveList& list, const Position& pos) {
  list.count = 0;
  GenerateCaptures(list, pos);
  GenerateQuiets(list, pos);
}
