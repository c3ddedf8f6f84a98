// Sorting of move lists. Insertion sorts: the lists are short and often
// nearly ordered already, and equal scores must keep their generated order.

#include "movegen/movelist.h"

void SortMoveRange(MoveList& list, int start, int end) {
  // The sentinel stops the inner loop without a bounds test.
  list.scores[end] = -32768;
  for (int i = end - 2; i >= start; --i) {
    const Move move = list.moves[i];
    const std::int16_t score = list.scores[i];
    int gap = i;
    while (score < list.scores[gap + 1]) {
      list.moves[gap] = list.moves[gap + 1];
      list.scores[gap] = list.scores[gap + 1];
      ++gap;
    }
    list.moves[gap] = move;
    list.scores[gap] = score;
  }
}

void SortMoves(MoveList& list) { SortMoveRange(list, 0, list.count); }
