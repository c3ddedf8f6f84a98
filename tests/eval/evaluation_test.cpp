// The evaluation as the search calls it: scores of a table of positions, and
// the incrementally kept terms against the terms of the same position
// computed afresh, over random games.

#include "eval/evaluation.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "board/makemove.h"
#include "position_checks.h"
#include "random_moves.h"

namespace {

struct ScoreCase {
  const char* fen;
  int withoutRecogniser;  // `useendgame` off
  int withRecogniser;     // on
};

// The recogniser's fixtures and two openings, with the scores "score" prints
// for them on a fresh engine.
constexpr ScoreCase Scores[] = {
    {"4k4/9/9/9/4P4/9/9/9/9/4K4 w", 49, 1049},
    {"4k4/9/9/9/4P4/9/9/9/9/4K4 b", -49, -1049},
    {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w", 0, 0},
    {"P3k4/9/9/9/9/9/9/9/9/3K5 w", 5, 5},
    {"4k4/9/9/p8/2P1P4/9/9/9/9/3AK4 w", 103, 1103},
    {"r3k4/9/9/9/9/9/9/4C4/9/3K5 w", -97, -97},
    {"2b1k1b2/9/9/9/9/9/9/9/9/3K1N3 w", 24, 3},
    {"4ka3/9/9/9/9/9/9/4C4/3C5/3K5 w", 165, 1174},
    {"c3k4/9/9/9/9/9/9/4C4/9/3K5 b", -1, 0},
    {"2bakab2/9/9/9/9/9/9/9/9/R2K5 w", 70, 8},
    {"r2aka3/9/9/9/9/9/9/4C4/4A4/R2K1N3 w", 158, 1166},
    {"4k4/9/9/9/9/4p4/9/9/9/3K5 w", -53, -1053},
    {"r1bakab1r/9/1cn4c1/p1p1p3p/6p2/2P6/P3P1P1P/1C2B1NC1/9/RN1AKAB1R b", -88, -88},
};

TEST(EvaluationTest, ScoresOfATableOfPositions) {
  InitTestTables();
  for (const ScoreCase& c : Scores) {
    Position pos;
    ASSERT_TRUE(LoadFen(pos, c.fen));
    for (const bool useEndgame : {false, true}) {
      ClassicEvaluation state;
      state.useEndgame = useEndgame;
      TakePosition(state, pos);
      EXPECT_EQ(Evaluate(pos, state), useEndgame ? c.withRecogniser : c.withoutRecogniser)
          << c.fen << (useEndgame ? " with" : " without") << " the recogniser";
    }
  }
}

// The state as the search keeps it against one that takes the position afresh.
::testing::AssertionResult SameAsAfresh(const ClassicEvaluation& kept, const Position& pos) {
  ClassicEvaluation afresh = kept;
  TakePosition(afresh, pos);
  for (int side = Red; side <= Black; ++side)
    if (kept.sums.bySide[side] != afresh.sums.bySide[side])
      return ::testing::AssertionFailure() << "sum of side " << side << ": kept " << kept.sums.bySide[side]
                                           << ", afresh " << afresh.sums.bySide[side];
  ClassicEvaluation keptCopy = kept;
  if (Evaluate(pos, keptCopy) != Evaluate(pos, afresh)) return ::testing::AssertionFailure() << "scores differ";
  return ::testing::AssertionSuccess();
}

// Random games played and taken back through the evaluation's make and
// unmake; where the evaluation scores a move before it is made, the score
// must be what it gives once the move is made.
TEST(EvaluationTest, KeptTermsEqualTermsComputedAfreshOverRandomGames) {
  InitTestTables();
  std::mt19937 random(20270103);
  for (int game = 0; game < 40; ++game) {
    Position pos;
    ASSERT_TRUE(LoadFen(pos, "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w"));
    ClassicEvaluation state;
    state.useEndgame = game % 2 == 1;
    StartSearchEvaluation(state, pos);
    struct Made {
      Move move;
      UndoRecord board;
      ClassicEvaluation::Undo evaluation;
    };
    std::vector<Made> line;
    for (int ply = 0; ply < 160; ++ply) {
      const std::vector<Move> moves = LegalMovesForTests(pos);
      if (moves.empty()) break;
      Made made{moves[random() % moves.size()], {}, {}};
      const int from = FromSquare(made.move), to = ToSquare(made.move);
      const bool before = EvaluatesBeforeMaking(state);
      const int predicted = EvaluateAfterMove(state, pos, from, to, pos.board[to]);
      MoveEvaluation(state, pos, made.move, made.evaluation);
      MakeMove(pos, made.move, made.board);
      line.push_back(made);
      ASSERT_TRUE(SameAsAfresh(state, pos)) << "game " << game << " ply " << ply;
      if (before) {
        ClassicEvaluation copy = state;
        ASSERT_EQ(predicted, Evaluate(pos, copy)) << "game " << game << " ply " << ply;
      }
    }
    while (!line.empty()) {
      const Made& made = line.back();
      UnmakeMove(pos, made.move, made.board);
      UnmoveEvaluation(state, made.evaluation);
      line.pop_back();
      ASSERT_TRUE(SameAsAfresh(state, pos)) << "game " << game << " back to ply " << line.size();
    }
  }
}

}  // namespace
