/*
 * Checks how the static evaluation combines the material difference with the endgame recogniser's
 * verdict, seen from the side to move. Every test loads a position from a FEN, sets useendgame and
 * compares Evaluate with a fixed number or with the position's own material sums. Two global
 * flags, nullMoveAllowed and endgameRecognizedAtRoot, carry state from one call to the next, so
 * the order of calls within a test matters.
 */
#include "eval/evaluate.h"

#include <gtest/gtest.h>

#include "eval/endgame.h"
#include "position_checks.h"
#include "search/switches.h"

namespace {

// Red King e0 and Pawn e5 against the bare black King: red's sum is
// 15 + 9 + 40 = 64, black's 15.
constexpr const char* PawnAgainstBareKing = "4k4/9/9/9/4P4/9/9/9/9/4K4 w";
// Rule 1.3, which makes the rest of a search skip the recogniser.
constexpr const char* TwoLowPawnsWithAdvisor = "4k4/9/9/p8/2P1P4/9/9/9/9/3AK4 w";

// The switches and both flags outlive a test, so TearDown puts them back too; a flag left changed
// would alter later tests.
class EvaluateTest : public testing::Test {
 protected:
  void SetUp() override {
    saved = switches;
    nullMoveAllowed = true;
    endgameRecognizedAtRoot = false;
  }
  void TearDown() override {
    switches = saved;
    nullMoveAllowed = true;
    endgameRecognizedAtRoot = false;
  }

  SearchSwitches saved;
  Position pos;
};

TEST_F(EvaluateTest, SwitchOffGivesTheMaterialDifferenceForTheSideToMove) {
  useendgame = false;
  ASSERT_TRUE(LoadFen(pos, PawnAgainstBareKing));
  EXPECT_EQ(pos.materialSum[Red], 64);
  EXPECT_EQ(pos.materialSum[Black], 15);
  EXPECT_EQ(Evaluate(pos, -3000, 3000), 49);
  SwitchSide(pos);
  EXPECT_EQ(Evaluate(pos, -3000, 3000), -49);

  ASSERT_TRUE(LoadFen(pos, "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w"));
  EXPECT_EQ(Evaluate(pos, -3000, 3000), 0);
}

TEST_F(EvaluateTest, SwitchOnAddsTheRecognisersVerdict) {
  useendgame = true;
  ASSERT_TRUE(LoadFen(pos, PawnAgainstBareKing));
  // The verdict already contains the material difference: 1000 + 49, not 49 added a second time.
  EXPECT_EQ(Evaluate(pos, -3000, 3000), 1049);
  SwitchSide(pos);
  EXPECT_EQ(Evaluate(pos, -3000, 3000), -1049);
}

TEST_F(EvaluateTest, NoVerdictFallsBackToTheMaterialDifference) {
  useendgame = true;
  ASSERT_TRUE(LoadFen(pos, "P3k4/9/9/9/9/9/9/9/9/3K5 w"));  // the Pawn is on the last rank
  EXPECT_EQ(Evaluate(pos, -3000, 3000), pos.materialSum[Red] - pos.materialSum[Black]);
}

TEST_F(EvaluateTest, OnlyTheRootRunSetsTheRootFlagAndItSilencesTheRecogniser) {
  useendgame = true;
  ASSERT_TRUE(LoadFen(pos, TwoLowPawnsWithAdvisor));
  const int material = pos.materialSum[Red] - pos.materialSum[Black];
  EXPECT_EQ(Evaluate(pos, -3000, 3000), WinBonus + material);
  EXPECT_FALSE(endgameRecognizedAtRoot);

  // The search's root run: sums 0, the result ignored.
  const int zeroSums[3] = {0, 0, 0};
  // With both sums 0 the verdict is the bare bonus. Passing the global flag itself is what lets
  // this run set it.
  EXPECT_EQ(RecognizeEndgame(pos, zeroSums, endgameRecognizedAtRoot), WinBonus);
  EXPECT_TRUE(endgameRecognizedAtRoot);
  EXPECT_EQ(Evaluate(pos, -3000, 3000), material);
}

TEST_F(EvaluateTest, RecogniserDuringTheSearchClearsNullMoves) {
  ASSERT_TRUE(LoadFen(pos, "r3k4/9/9/9/9/9/9/4C4/9/3K5 w"));  // a lone Cannon against a Rook
  // The switched-off run must come first, because nothing inside the test sets nullMoveAllowed
  // again once the recogniser has cleared it.
  useendgame = false;
  Evaluate(pos, -3000, 3000);
  EXPECT_TRUE(nullMoveAllowed);
  useendgame = true;
  EXPECT_EQ(Evaluate(pos, -3000, 3000), pos.materialSum[Red] - pos.materialSum[Black]);
  EXPECT_FALSE(nullMoveAllowed);
}

}  // namespace
