/*
 * Checks the sorting and removal functions for move lists on hand-made scores. ListOf encodes each
 * entry's starting index in its move, and Places reads the indices back after the call, so one
 * comparison shows both the new order and which entries survived. The mostly-zero sort is compared
 * with SortMoveRange instead of fixed answers, over chosen and generated lists.
 */
#include <gtest/gtest.h>

#include "movegen/movelist.h"
#include "movegen_test_util.h"

namespace {

MoveList ListOf(const std::vector<int>& scores) {
  MoveList list;
  list.count = static_cast<int>(scores.size());
  for (int i = 0; i < list.count; ++i) {
    list.moves[i] = static_cast<Move>(0x100 + i);  // the entry's original place
    list.scores[i] = static_cast<std::int16_t>(scores[i]);
  }
  return list;
}

std::vector<int> Places(const MoveList& list) {
  std::vector<int> places;
  for (int i = 0; i < list.count; ++i) places.push_back(list.moves[i] - 0x100);
  return places;
}

TEST(MoveListTest, SortIsStableAndDescending) {
  MoveList list = ListOf({0, 3, 0, -2, 3});
  SortMoves(list);
  // The two 3s keep their order, place 1 before 4, and so do the zeros from 0 and 2; the -2 from
  // place 3 goes last.
  EXPECT_EQ(Places(list), (std::vector<int>{1, 4, 0, 2, 3}));
  EXPECT_EQ(list.scores[0], 3);
  EXPECT_EQ(list.scores[4], -2);
}

TEST(MoveListTest, SortHandlesExtremeScoresAndTinyLists) {
  MoveList list = ListOf({-32767, 32767, -32767});
  SortMoves(list);
  EXPECT_EQ(Places(list), (std::vector<int>{1, 0, 2}));
  MoveList one = ListOf({5});
  SortMoves(one);
  EXPECT_EQ(Places(one), (std::vector<int>{0}));
}

TEST(MoveListTest, SortRangeLeavesTheRestInPlace) {
  MoveList list = ListOf({9, 1, 5, 1, 7});
  SortMoveRange(list, 1, list.count);
  // Place 0 lies before the range; then 7, 5, 1, 1 come from places 4, 2, 1 and 3, the tied 1s in
  // their old order.
  EXPECT_EQ(Places(list), (std::vector<int>{0, 4, 2, 1, 3}));
}

// The quiet stage's sort must give exactly SortMoveRange's order: the
// search's node counts depend on it.
TEST(MoveListTest, MostlyZeroSortOrdersAsTheFullSort) {
  const std::vector<std::vector<int>> cases = {
      {0, 5, 0, 0, 7, 5, 0, -3, 0, 1},  // positives with ties, zeros, a negative
      {-4, -9, 0, 3, 0, 3, 12},         // losing captures ahead of quiet moves
      {0, 0, 0},                        // nothing earned history
      {-1, -1, -2},                     // nothing but negatives
      {32767, 0, -32767, 1},            // extremes
      {6},
      {},
  };
  std::vector<std::vector<int>> all = cases;
  // And lists like the search's, mostly zeros, from a fixed generator.
  unsigned seed = 12345;
  for (int n = 0; n < 200; ++n) {
    std::vector<int> scores;
    for (int i = 0; i < n % 60; ++i) {
      seed = seed * 1103515245u + 12345u;
      const unsigned r = (seed >> 16) % 16;
      // Of the 16 values of r, nine give 0, five give 1 to 4, and 14 and 15 give -3 and -1.
      scores.push_back(r < 9 ? 0 : r < 14 ? static_cast<int>(r % 4) + 1 : -static_cast<int>(r % 3) - 1);
    }
    all.push_back(scores);
  }
  for (const std::vector<int>& scores : all) {
    for (int start : {0, 2}) {
      // A start of 2 would lie past the end of the empty and one-move lists.
      if (start > static_cast<int>(scores.size())) continue;
      MoveList expected = ListOf(scores), actual = ListOf(scores);
      SortMoveRange(expected, start, expected.count);
      SortMostlyZeroRange(actual, start, actual.count);
      ASSERT_EQ(Places(actual), Places(expected)) << "start " << start << ", " << scores.size() << " moves";
      for (int i = 0; i < actual.count; ++i) ASSERT_EQ(actual.scores[i], expected.scores[i]);
    }
  }
}

TEST(MoveListTest, DroppingNegativeScoresKeepsTheOthersInOrder) {
  MoveList list = ListOf({-1, 4, 0, -7, 2, -1});
  DropNegativeScores(list);
  EXPECT_EQ(Places(list), (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(list.scores[2], 2);
  MoveList losing = ListOf({-3, -3});
  DropNegativeScores(losing);
  EXPECT_EQ(losing.count, 0);
}

TEST(MoveListTest, FilterKeepsOrderAndScores) {
  auto pos = FromFen("rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w");
  MoveList list = ListOf({4, 5, 6, 7});
  // The last argument is the predicate result that keeps a move: with false, the even moves 0x100
  // and 0x102 are dropped and places 1 and 3 stay.
  FilterMoves(list, *pos, [](Move move, Position&) { return move % 2 == 0; }, false);
  EXPECT_EQ(Places(list), (std::vector<int>{1, 3}));
  EXPECT_EQ(list.scores[1], 7);
  MoveList empty = ListOf({});
  FilterMoves(empty, *pos, [](Move, Position&) { return true; }, true);
  EXPECT_EQ(empty.count, 0);
}

}  // namespace
