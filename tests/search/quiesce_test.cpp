#include <gtest/gtest.h>

#include "board/score.h"
#include "eval/evaluate.h"
#include "search/driver.h"
#include "search/quiesce.h"
#include "search_fixture.h"

namespace {

class QuiesceTest : public SearchTest {
 protected:
  int StaticEval() { return Evaluate(pos, -MateValue, MateValue); }
};

// The static evaluation stands whenever no capture is worth searching.
TEST_F(QuiesceTest, StandPatWithoutCapturesWorthSearching) {
  struct Case {
    const char* what;
    const char* fen;
    int betaOverEval;  // beta = static evaluation + this; MateValue for the full window
  } const cases[] = {
      {"no capture at all", "3k5/9/9/9/9/9/4P4/9/9/4K4 w", MateValue},
      {"only a capture that loses weight", "r4k3/9/9/p8/9/R8/9/9/9/3K5 w", MateValue},
      {"a good capture, but the stand pat reaches beta", "r4k3/9/9/p8/9/R3n4/9/9/9/3K5 w", 0},
  };
  for (const Case& c : cases) {
    Load(c.fen);
    ResetSearch();
    const int eval = StaticEval();
    const int beta = c.betaOverEval == MateValue ? MateValue : eval + c.betaOverEval;
    EXPECT_EQ(Quiesce(pos, -MateValue, beta, 1), eval) << c.what;
    EXPECT_EQ(searchState.nodes, 1u) << c.what << ": nothing may be searched";
  }
}

TEST_F(QuiesceTest, GoodCaptureIsSearched) {
  Load("r4k3/9/9/p8/9/R3n4/9/9/9/3K5 w");  // the Rook may take a free Knight on e4
  const int eval = StaticEval();
  EXPECT_GT(Quiesce(pos, -MateValue, MateValue, 1), eval);
  EXPECT_GT(searchState.nodes, 1u);
}

TEST_F(QuiesceTest, MatedSideScoresMateAtItsPly) {
  Load("2bnk2n1/4a4/5a2r/6pR1/c2P4p/P2C4P/r2R2P2/3A1pN1B/9/1NBAK4 w");
  Play({"h6h9"});
  EXPECT_EQ(Quiesce(pos, -MateValue, MateValue, 7), 7 - MateValue);
}

TEST_F(QuiesceTest, SideInCheckSearchesItsEvasionsWithoutStandingPat) {
  // Red's only evasion of the Rook's check is the quiet King step d0d1.
  Load("5k3/9/9/9/9/9/9/9/4P4/r2K5 w");
  const int eval = StaticEval();
  const int score = Quiesce(pos, -MateValue, eval - 100, 1);
  EXPECT_GT(searchState.nodes, 1u) << "a stand pat would have cut off at once";
  EXPECT_GT(score, 1 - MateValue) << "the quiet evasion was not searched";
}

TEST_F(QuiesceTest, PlyLimitEvaluatesEvenInCheck) {
  Load("5k3/9/9/9/2R6/9/9/1N7/9/r2K5 w");
  EXPECT_EQ(Quiesce(pos, -MateValue, MateValue, PlyLimit), StaticEval());
  EXPECT_EQ(searchState.nodes, 1u);
}

TEST_F(QuiesceTest, RepetitionAndDrawAreScoredFirst) {
  // Red is a Rook up, so only a draw rule can give 0.
  Load("5k3/9/9/9/9/R8/2n6/9/9/3K5 w");
  ASSERT_NE(StaticEval(), 0);
  pos.quietPlyCount = 101;
  EXPECT_EQ(Quiesce(pos, -MateValue, MateValue, 1), DrawScore);

  Load("5k3/9/9/9/9/R8/2n6/9/9/3K5 w");
  Play({"a4a5", "f9f8", "a5a4", "f8f9"});
  EXPECT_EQ(Quiesce(pos, -MateValue, MateValue, 4), DrawScore);
}

}  // namespace
