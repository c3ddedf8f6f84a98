#include "eval/evaluate.h"

#include <gtest/gtest.h>

#include "eval/endgame.h"
#include "position_checks.h"

namespace {

// Red King e0 and Pawn e5 against the bare black King: red's sum is
// 15 + 9 + 40 = 64, black's 15.
constexpr const char* PawnAgainstBareKing = "4k4/9/9/9/4P4/9/9/9/9/4K4 w";
// Rule 1.3, which makes the rest of a search skip the recogniser.
constexpr const char* TwoLowPawnsWithAdvisor = "4k4/9/9/p8/2P1P4/9/9/9/9/3AK4 w";

class EvaluateTest : public testing::Test {
 protected:
  // Reads the position and its terms into the state, as a search takes a position.
  ::testing::AssertionResult Take(const char* fen) {
    ::testing::AssertionResult loaded = LoadFen(pos, fen);
    if (loaded) TakePosition(state, pos);
    return loaded;
  }

  MaterialEvaluation state;
  Position pos;
};

TEST_F(EvaluateTest, SwitchOffGivesTheMaterialDifferenceForTheSideToMove) {
  state.useEndgame = false;
  ASSERT_TRUE(Take(PawnAgainstBareKing));
  EXPECT_EQ(state.sums.bySide[Red], 64);
  EXPECT_EQ(state.sums.bySide[Black], 15);
  EXPECT_EQ(Evaluate(pos, state), 49);
  SwitchSide(pos);
  EXPECT_EQ(Evaluate(pos, state), -49);

  ASSERT_TRUE(Take("rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w"));
  EXPECT_EQ(Evaluate(pos, state), 0);
}

TEST_F(EvaluateTest, SwitchOnAddsTheRecognisersVerdict) {
  state.useEndgame = true;
  ASSERT_TRUE(Take(PawnAgainstBareKing));
  EXPECT_EQ(Evaluate(pos, state), 1049);
  SwitchSide(pos);
  EXPECT_EQ(Evaluate(pos, state), -1049);
}

TEST_F(EvaluateTest, NoVerdictFallsBackToTheMaterialDifference) {
  state.useEndgame = true;
  ASSERT_TRUE(Take("P3k4/9/9/9/9/9/9/9/9/3K5 w"));  // the Pawn is on the last rank
  EXPECT_EQ(Evaluate(pos, state), state.sums.bySide[Red] - state.sums.bySide[Black]);
}

TEST_F(EvaluateTest, OnlyTheRootRunSetsTheRootFlagAndItSilencesTheRecogniser) {
  state.useEndgame = true;
  ASSERT_TRUE(Take(TwoLowPawnsWithAdvisor));
  const int material = state.sums.bySide[Red] - state.sums.bySide[Black];
  EXPECT_EQ(Evaluate(pos, state), WinBonus + material);
  EXPECT_FALSE(state.endgameRecognizedAtRoot);

  // The search's root run: sums 0, the result ignored.
  const int zeroSums[3] = {0, 0, 0};
  EXPECT_EQ(RecognizeEndgame(pos, zeroSums, state, true), WinBonus);
  EXPECT_TRUE(state.endgameRecognizedAtRoot);
  EXPECT_EQ(Evaluate(pos, state), material);
}

TEST_F(EvaluateTest, RecogniserDuringTheSearchClearsNullMoves) {
  ASSERT_TRUE(Take("r3k4/9/9/9/9/9/9/4C4/9/3K5 w"));  // a lone Cannon against a Rook
  state.useEndgame = false;
  Evaluate(pos, state);
  EXPECT_TRUE(state.nullMoveAllowed);
  state.useEndgame = true;
  EXPECT_EQ(Evaluate(pos, state), state.sums.bySide[Red] - state.sums.bySide[Black]);
  EXPECT_FALSE(state.nullMoveAllowed);
}

}  // namespace
