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

// Whether a generator scores the captures it appends. Every list the search
// orders needs the scores; a list that is only counted (perft) does not.
enum class CaptureScoring : bool { Scored, Unscored };

// Stable insertion sort, highest score first.
void SortMoves(MoveList& list);
// The same for the entries start..end - 1.
void SortMoveRange(MoveList& list, int start, int end);
// SortMoveRange for a range where most scores are 0, as quiet moves by
// history: the same order, but only the entries with other scores are sorted.
void SortMostlyZeroRange(MoveList& list, int start, int end);

// Keeps, in order, the entries whose score is not negative. Without a
// branch on the score, which is hard to foretell.
inline void DropNegativeScores(MoveList& list) {
  int kept = 0;
  for (int i = 0; i < list.count; ++i) {
    list.moves[kept] = list.moves[i];
    list.scores[kept] = list.scores[i];
    kept += list.scores[i] >= 0;
  }
  list.count = kept;
}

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
