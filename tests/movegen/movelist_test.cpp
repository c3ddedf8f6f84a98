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
  EXPECT_EQ(Places(list), (std::vector<int>{0, 4, 2, 1, 3}));
}

TEST(MoveListTest, FilterKeepsOrderAndScores) {
  auto pos = FromFen("rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w");
  MoveList list = ListOf({4, 5, 6, 7});
  FilterMoves(list, *pos, [](Move move, Position&) { return move % 2 == 0; }, false);
  EXPECT_EQ(Places(list), (std::vector<int>{1, 3}));
  EXPECT_EQ(list.scores[1], 7);
  MoveList empty = ListOf({});
  FilterMoves(empty, *pos, [](Move, Position&) { return true; }, true);
  EXPECT_EQ(empty.count, 0);
}

}  // namespace
