// Pseudo-legal captures and quiet moves of a side that is not in check.
// They run at every interior node: pieces come from the slot table, and each
// Rook or Cannon direction is one sliding-table read.

#include "movegen/generate.h"

#include "movegen/append_moves.h"

namespace {

// Pieces in the order their moves are listed. The capture order puts each
// Advisor before a Bishop, the quiet order both Advisors first.
struct PieceRef {
  int type, instance;
};

constexpr PieceRef SliderOrder[] = {{Rook, 1}, {Rook, 2}, {Cannon, 1}, {Cannon, 2}};
constexpr PieceRef CaptureGuards[] = {{Advisor, 1}, {Bishop, 1}, {Advisor, 2}, {Bishop, 2}};
constexpr PieceRef QuietGuards[] = {{Advisor, 1}, {Advisor, 2}, {Bishop, 1}, {Bishop, 2}};

inline bool IsEnemy(const Position& pos, int square, int enemy) { return SlotSide(pos.board[square]) == enemy; }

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

// Knight, King, Advisor, Bishop and Pawn moves: the enemy targets when
// `wantCapture`, else the empty ones. A Knight needs an empty leg, a Bishop
// an empty eye.
void StepMoves(MoveList& list, const Position& pos, int type, int from, bool wantCapture) {
  const int side = static_cast<int>(pos.sideToMove), enemy = Opponent(side);
  const std::uint8_t* targets = StepTargets(type, side, from);
  for (int i = 0; targets[i] != 0; ++i) {
    const int to = targets[i];
    if (type == Knight && pos.board[KnightLegs[from][i]] != 0) continue;
    if (type == Bishop && pos.board[(from + to) / 2] != 0) continue;
    if (wantCapture) {
      if (IsEnemy(pos, to, enemy)) AppendCapture(list, pos, from, to);
    } else if (pos.board[to] == 0) {
      AppendQuiet(list, from, to);
    }
  }
}

void StepPieceMoves(MoveList& list, const Position& pos, const PieceRef (&guards)[4], bool wantCapture) {
  const int side = static_cast<int>(pos.sideToMove);
  const auto moves = [&](int type, int instance) {
    const int from = PieceOf(pos, side, type, instance);
    if (from != 0) StepMoves(list, pos, type, from, wantCapture);
  };
  moves(Knight, 1);
  moves(Knight, 2);
  moves(King, 1);
  for (const PieceRef& guard : guards) moves(guard.type, guard.instance);
  for (int instance = 1; instance <= 5; ++instance) moves(Pawn, instance);
}

}  // namespace

void GenerateCaptures(MoveList& list, const Position& pos) {
  const int side = static_cast<int>(pos.sideToMove), enemy = Opponent(side);
  for (const PieceRef& slider : SliderOrder) {
    const int from = PieceOf(pos, side, slider.type, slider.instance);
    if (from != 0) SliderCaptures(list, pos, from, slider.type == Cannon, enemy);
  }
  StepPieceMoves(list, pos, CaptureGuards, true);
}

void GenerateQuiets(MoveList& list, const Position& pos) {
  const int side = static_cast<int>(pos.sideToMove);
  for (const PieceRef& slider : SliderOrder) {
    const int from = PieceOf(pos, side, slider.type, slider.instance);
    if (from != 0) SliderQuiets(list, pos, from);
  }
  StepPieceMoves(list, pos, QuietGuards, false);
}

void GenerateMoves(MoveList& list, const Position& pos) {
  list.count = 0;
  GenerateCaptures(list, pos);
  GenerateQuiets(list, pos);
}
