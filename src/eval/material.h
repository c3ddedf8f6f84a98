#pragma once

// The material sums that the evaluation keeps incrementally: for each side,
// its pieces' values plus their placement bonuses. They are computed from
// scratch where a search takes a position and follow every move it makes.

#include <cstdint>

#include "board/position.h"
#include "eval/psqt.h"

// By side (index 0 unused), the layout the endgame recogniser reads.
struct MaterialSums {
  std::int32_t bySide[3];
};

// What a move made must hand back to its unmake: the two sums before it.
struct MaterialUndo {
  std::int32_t red, black;
};

MaterialSums MaterialSumsOf(const Position& pos);

// A piece's share of its side's sum: its value and its bonus on `square`,
// the bonus looked up by the slot's piece code. A capture takes it away.
inline int SlotMaterial(int slot, int square) {
  return PieceValue[SlotType(slot)] + PlacementBonusOfCode(SlotCode(slot), square);
}
// What a move adds to the mover's sum: the change of its placement bonus.
inline int PlacementGain(int movingSlot, int from, int to) {
  const int code = SlotCode(movingSlot);
  return PlacementBonusOfCode(code, to) - PlacementBonusOfCode(code, from);
}

// Called with `move` not yet made on `pos`.
inline void MoveMaterial(MaterialSums& sums, const Position& pos, Move move, MaterialUndo& undo) {
  const int from = FromSquare(move), to = ToSquare(move);
  const int moving = pos.board[from], captured = pos.board[to];
  undo.red = sums.bySide[Red];
  undo.black = sums.bySide[Black];
  sums.bySide[pos.sideToMove] += PlacementGain(moving, from, to);
  if (captured) sums.bySide[SlotSide(captured)] -= SlotMaterial(captured, to);
}

inline void UnmoveMaterial(MaterialSums& sums, const MaterialUndo& undo) {
  sums.bySide[Red] = undo.red;
  sums.bySide[Black] = undo.black;
}

// The sums' difference for the side to move once the side to move now has
// played from `from` to `to`, taking `capturedSlot` (0 for none).
inline int MaterialAfterMove(const MaterialSums& sums, const Position& pos, int from, int to, int capturedSlot) {
  const int side = static_cast<int>(pos.sideToMove), other = Opponent(side);
  const int loss = capturedSlot ? SlotMaterial(capturedSlot, to) : 0;
  return sums.bySide[other] - loss - (sums.bySide[side] + PlacementGain(pos.board[from], from, to));
}
