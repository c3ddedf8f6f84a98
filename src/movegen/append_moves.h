#pragma once

// What the generators share: how a move goes into a list, and where a
// piece's step targets are found. Every capture is scored by the weight of
// its victim, less the mover's own weight when the opponent defends the
// square; quiet moves leave their score slot to the caller.

#include "board/attacks.h"
#include "board/tables.h"
#include "movegen/movelist.h"

inline void AppendQuiet(MoveList& list, int from, int to) { list.moves[list.count++] = CreateMove(from, to); }

inline void AppendMove(MoveList& list, Move move, int score) {
  list.moves[list.count] = move;
  list.scores[list.count] = static_cast<std::int16_t>(score);
  ++list.count;
}

inline int CaptureScore(const Position& pos, int from, int to) {
  const int defended = SquareAttacked(pos, Opponent(static_cast<int>(pos.sideToMove)), to);
  return PieceWeight[pos.board[to]] - defended * PieceWeight[pos.board[from]];
}

inline void AppendCapture(MoveList& list, const Position& pos, int from, int to) {
  AppendMove(list, CreateMove(from, to), CaptureScore(pos, from, to));
}

// A capture when an enemy piece stands on `to`, a quiet move when it is
// empty, nothing when an own piece stands there.
inline void AppendStep(MoveList& list, const Position& pos, int from, int to) {
  const int occupant = pos.board[to];
  if (occupant == 0)
    AppendQuiet(list, from, to);
  else if (SlotSide(occupant) != static_cast<int>(pos.sideToMove))
    AppendCapture(list, pos, from, to);
}

// The quiet moves of a slider along one line, from the farthest empty square
// back toward the slider on each side; `unit` is 1 on a rank, 16 on a file.
inline void AppendLineQuiets(MoveList& list, int from, int farHigh, int farLow, int unit) {
  for (int to = farHigh; to > from; to -= unit) AppendQuiet(list, from, to);
  for (int to = farLow; to < from; to += unit) AppendQuiet(list, from, to);
}

// The step-table targets of a Knight, King, Advisor, Bishop or Pawn of `side`
// on `from`, closed by 0 (a Knight's legs are KnightLegs alongside).
inline const std::uint8_t* StepTargets(int type, int side, int from) {
  switch (type) {
    case Knight: return KnightMoves[from];
    case King: return KingMoves[from];
    case Advisor: return AdvisorMoves[from];
    case Bishop: return BishopMoves[from];
    default: return PawnMoves[side][from];
  }
}
