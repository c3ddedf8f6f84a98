#include <gtest/gtest.h>

#include <string>

#include "board/makemove.h"
#include "board/repetition.h"
#include "board/score.h"
#include "eval/evaluation.h"
#include "movegen/legality.h"
#include "search/child_move.h"
#include "search/driver.h"
#include "search/quiesce.h"
#include "search_fixture.h"

namespace {

class QuiesceTest : public SearchTest {
 protected:
  int StaticEval() { return Evaluate(pos, worker.eval); }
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
    EXPECT_EQ(Quiesce(worker, -MateValue, beta, 1), eval) << c.what;
    EXPECT_EQ(worker.nodes, 1u) << c.what << ": nothing may be searched";
  }
}

TEST_F(QuiesceTest, GoodCaptureIsSearched) {
  Load("r4k3/9/9/p8/9/R3n4/9/9/9/3K5 w");  // the Rook may take a free Knight on e4
  const int eval = StaticEval();
  EXPECT_GT(Quiesce(worker, -MateValue, MateValue, 1), eval);
  EXPECT_GT(worker.nodes, 1u);
}

TEST_F(QuiesceTest, MatedSideScoresMateAtItsPly) {
  Load("2bnk2n1/4a4/5a2r/6pR1/c2P4p/P2C4P/r2R2P2/3A1pN1B/9/1NBAK4 w");
  Play({"h6h9"});
  EXPECT_EQ(Quiesce(worker, -MateValue, MateValue, 7), 7 - MateValue);
}

TEST_F(QuiesceTest, SideInCheckSearchesItsEvasionsWithoutStandingPat) {
  // Red's only evasion of the Rook's check is the quiet King step d0d1.
  Load("5k3/9/9/9/9/9/9/9/4P4/r2K5 w");
  const int eval = StaticEval();
  const int score = Quiesce(worker, -MateValue, eval - 100, 1);
  EXPECT_GT(worker.nodes, 1u) << "a stand pat would have cut off at once";
  EXPECT_GT(score, 1 - MateValue) << "the quiet evasion was not searched";
}

TEST_F(QuiesceTest, PlyLimitEvaluatesEvenInCheck) {
  Load("5k3/9/9/9/2R6/9/9/1N7/9/r2K5 w");
  EXPECT_EQ(Quiesce(worker, -MateValue, MateValue, PlyLimit), StaticEval());
  EXPECT_EQ(worker.nodes, 1u);
}

TEST_F(QuiesceTest, RepetitionAndDrawAreScoredFirst) {
  // Red is a Rook up, so only a draw rule can give 0.
  Load("5k3/9/9/9/9/R8/2n6/9/9/3K5 w");
  ASSERT_NE(StaticEval(), 0);
  pos.quietPlyCount = 101;
  EXPECT_EQ(Quiesce(worker, -MateValue, MateValue, 1), DrawScore);

  Load("5k3/9/9/9/9/R8/2n6/9/9/3K5 w");
  Play({"a4a5", "f9f8", "a5a4", "f8f9"});
  EXPECT_EQ(Quiesce(worker, -MateValue, MateValue, 4), DrawScore);
}

// A quiet move's reply answered before the move is made must be what the
// quiescence search of the made move returns, with the same single node, and
// a reply that a check, a repetition or the quiet-ply count would change is
// never answered. Every legal quiet move of each position is tried under
// betas around its stand pat and one that the mate distance cuts.
TEST_F(QuiesceTest, QuietReplyAtOnceIsWhatTheSearchOfTheMadeMoveReturns) {
  struct Case {
    const char* what;
    const char* fen;
    std::initializer_list<const char*> line;  // played first
    int quietPlies;                           // then set, or -1
    const char* refused;                      // a quiet move whose reply is never answered, or ""
    bool anyAnswered;                         // some reply is answered under some beta
  } const cases[] = {
      {"a middle game", "1rbak1bnr/4a4/n8/p1p1p1p1p/3R4c/P7P/2P1c1P2/NC2B2CN/9/2BAKA2R w", {}, -1, "", true},
      {"a Rook move that checks", "5k3/9/9/9/9/R8/2n6/9/9/3K5 w", {}, -1, "a4f4", true},
      {"a move back into a position of the line", "5k3/9/9/9/9/R8/2n6/9/9/3K5 w", {"a4a5", "f9f8", "a5a4"}, -1,
       "f8f9", true},
      {"the quiet-ply count at its last ply", "5k3/9/9/9/9/R8/2n6/9/9/3K5 w", {}, 99, "", false},
  };
  for (const Case& c : cases) {
    Load(c.fen);
    Play(c.line);
    if (c.quietPlies >= 0) pos.quietPlyCount = static_cast<std::uint32_t>(c.quietPlies);
    const int replyPly = static_cast<int>(pos.historyCount) + 1;
    MoveList moves;
    GenerateLegalMoves(moves, pos);
    bool anyAnswered = false, sawRefused = false;
    for (int i = 0; i < moves.count; ++i) {
      const Move move = moves.moves[i];
      if (pos.board[ToSquare(move)] != 0) continue;
      char text[5];
      MoveToText(move, text);
      const bool refused = std::string(text) == c.refused;
      sawRefused = sawRefused || refused;
      const ZobristKey keyAfter = KeyAfterMove(pos, move);

      ChildUndo undo;
      MakeChildMove(worker, move, undo);
      const int eval = StaticEval();
      UnmakeChildMove(worker, move, undo);
      for (const int replyBeta : {eval - 1, eval, eval + 1, replyPly - MateValue}) {
        worker.nodes = 0;
        int answer = 0;
        const bool answered = QuietReplyAtOnce(worker, move, keyAfter, replyBeta, replyPly, answer);
        const std::uint64_t answerNodes = worker.nodes;
        EXPECT_FALSE(answered && refused) << c.what << ": " << text << " under " << replyBeta;
        if (!answered) {
          EXPECT_EQ(answerNodes, 0u);
          continue;
        }
        anyAnswered = true;
        EXPECT_EQ(answerNodes, 1u);
        MakeChildMove(worker, move, undo);
        EXPECT_FALSE(pos.moveHistory[pos.historyCount - 1].givesCheck) << c.what << ": " << text;
        EXPECT_EQ(RepetitionFlags(pos, 1), 0u) << c.what << ": " << text;
        worker.nodes = 0;
        EXPECT_EQ(Quiesce(worker, replyBeta - 1, replyBeta, replyPly), answer)
            << c.what << ": " << text << " under " << replyBeta;
        EXPECT_EQ(worker.nodes, 1u) << c.what << ": " << text << " searched moves under " << replyBeta;
        UnmakeChildMove(worker, move, undo);
      }
    }
    EXPECT_EQ(anyAnswered, c.anyAnswered) << c.what;
    EXPECT_EQ(sawRefused, *c.refused != '\0') << c.what << ": " << c.refused << " is no legal quiet move";
  }
}

}  // namespace
