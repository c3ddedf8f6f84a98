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

void SortMostlyZeroRange(MoveList& list, int start, int end) {
  // Split the range, in order, into its positive, zero and negative entries
  // without a branch on the score; the zeros and negatives wait aside.
  Move zeroMoves[MoveListCapacity], negativeMoves[MoveListCapacity];
  std::int16_t negativeScores[MoveListCapacity];
  int positives = start, zeros = 0, negatives = 0;
  for (int i = start; i < end; ++i) {
    const Move move = list.moves[i];
    const std::int16_t score = list.scores[i];
    list.moves[positives] = move;
    list.scores[positives] = score;
    zeroMoves[zeros] = move;
    negativeMoves[negatives] = move;
    negativeScores[negatives] = score;
    positives += score > 0;
    zeros += score == 0;
    negatives += score < 0;
  }
  SortMoveRange(list, start, positives);
  int at = positives;
  for (int i = 0; i < zeros; ++i, ++at) {
    list.moves[at] = zeroMoves[i];
    list.scores[at] = 0;
  }
  for (int i = 0; i < negatives; ++i, ++at) {
    list.moves[at] = negativeMoves[i];
    list.scores[at] = negativeScores[i];
  }
  SortMoveRange(list, positives + zeros, end);
}
