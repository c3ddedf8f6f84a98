#pragma once

// A list of moves with a score per move. The sorts write a sentinel after the
// last entry, so a list that is sorted holds at most 255 moves (no position
// has more than 119 pseudo-legal moves).

#include <cstdint>

#include "board/position.h"

constexpr int MoveListCapacity = 256;

struct MoveList {
  int count;
  Move moves[MoveListCapacity];
  std::int16_t scores[MoveListCapacity];
};

// Stable insertion sort, highest score first.
void SortMoves(MoveList& list);
// The same for the entries start..end - 1.
void SortMoveRange(MoveList& list, int start, int end);

// Keeps, in order, the entries for which predicate(move, pos) == wanted.
template <typename Predicate>
void FilterMoves(MoveList& list, Position& pos, Predicate predicate, bool wanted) {
  int kept = 0;
  for (int i = 0; i < list.count; ++i) {
    if (predicate(list.moves[i], pos) == wanted) {
      list.moves[kept] = list.moves[i];
      list.scores[kept] = list.scores[i];
      ++kept;
    }
  }
  list.count = kept;
}
