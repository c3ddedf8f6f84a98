// The network evaluation as the search keeps it: the accumulator of every
// ply after moves and unmoves against one computed from scratch, the score
// of a move before it is made against the score once it is, and every
// processor's kernels against the portable ones.

#include "eval/network/network_evaluation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "board/makemove.h"
#include "eval/evaluation.h"
#include "eval/network/built_in_network.h"
#include "eval/network/network_load.h"
#include "network_test_weights.h"
#include "position_checks.h"
#include "random_moves.h"

namespace {

constexpr const char* StartFen = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";

::testing::AssertionResult SameAccumulator(const Accumulator& kept, const Accumulator& afresh) {
  for (int view = 0; view < 2; ++view)
    for (int i = 0; i < NetworkHidden; ++i)
      if (kept.byView[view][i] != afresh.byView[view][i])
        return ::testing::AssertionFailure() << "view " << view << " value " << i << ": kept "
                                             << kept.byView[view][i] << ", afresh " << afresh.byView[view][i];
  return ::testing::AssertionSuccess();
}

// The state's accumulator and score against the position's, from scratch.
::testing::AssertionResult SameAsAfresh(NetworkEvaluation& state, const Position& pos) {
  Accumulator afresh;
  RefreshAccumulator(*state.weights, pos, afresh);
  if (auto same = SameAccumulator(state.line[state.ply], afresh); !same) return same;
  if (Evaluate(pos, state) != EvaluateAfresh(*state.weights, pos)) return ::testing::AssertionFailure() << "scores differ";
  return ::testing::AssertionSuccess();
}

// Plays the moves through the evaluation and the board, checking every ply
// on the way out and back; each move's score before it is made must be its
// score once it is.
void PlayAndTakeBack(NetworkEvaluation& state, Position& pos, const std::vector<Move>& moves, const std::string& what) {
  StartSearchEvaluation(state, pos);
  std::vector<UndoRecord> undo(moves.size());
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const Move move = moves[i];
    const int from = FromSquare(move), to = ToSquare(move);
    ASSERT_TRUE(EvaluatesBeforeMaking(state));
    const int predicted = EvaluateAfterMove(state, pos, from, to, pos.board[to]);
    NetworkEvaluation::Undo evaluationUndo;
    MoveEvaluation(state, pos, move, evaluationUndo);
    MakeMove(pos, move, undo[i]);
    ASSERT_TRUE(SameAsAfresh(state, pos)) << what << ", after move " << i + 1;
    ASSERT_EQ(predicted, Evaluate(pos, state)) << what << ", move " << i + 1 << " scored before it was made";
  }
  for (std::size_t i = moves.size(); i-- > 0;) {
    UnmakeMove(pos, moves[i], undo[i]);
    UnmoveEvaluation(state, NetworkEvaluation::Undo{});
    ASSERT_TRUE(SameAsAfresh(state, pos)) << what << ", move " << i + 1 << " taken back";
  }
  EXPECT_EQ(state.ply, 0) << what;
}

std::vector<Move> MovesOfText(const std::string& text) {
  std::vector<Move> moves;
  std::istringstream words(text);
  for (std::string word; words >> word;) moves.push_back(TextToMove(word.c_str()));
  return moves;
}

class NetworkEvaluationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitTestTables();
    state->weights = weights.get();
  }
  std::unique_ptr<NetworkWeights> weights = RandomWeights(36, 400);
  std::unique_ptr<NetworkEvaluation> state = std::make_unique<NetworkEvaluation>();
};

TEST_F(NetworkEvaluationTest, KeptAccumulatorEqualsOneComputedAfreshAfterMovesAndUnmoves) {
  struct Line {
    const char* what;
    const char* fen;
    const char* moves;
  };
  const Line lines[] = {
      {"quiet moves of both sides", StartFen, "h2e2 h9g7 h0g2 i9h9 i0h0 b9c7"},
      {"captures and recaptures", StartFen, "b2b9 a9b9 h2h9 i9h9 a0a1 b7b1 a1b1"},
      {"Kings moving in their palaces", StartFen, "e0e1 e9e8 e1e2 e8e9 e2e1 e9e8"},
      {"a King's capture", "3k5/9/9/9/9/9/9/9/4r4/4K4 w", "e0e1 d9d8 e1e0"},
      {"a capture by a King", "5k3/9/9/9/9/9/9/9/3r5/4K4 w", "e0d1"},
      {"black to move", "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR b", "b7b0 a0b0 h7e7 e3e4"},
  };
  for (const Line& line : lines) {
    Position pos;
    ASSERT_TRUE(LoadFen(pos, line.fen));
    PlayAndTakeBack(*state, pos, MovesOfText(line.moves), line.what);
  }
}

TEST_F(NetworkEvaluationTest, KeptAccumulatorEqualsOneComputedAfreshOverWholeRandomGames) {
  std::mt19937 random(20270103);
  for (int game = 0; game < 12; ++game) {
    Position pos;
    ASSERT_TRUE(LoadFen(pos, StartFen));
    std::vector<Move> moves;
    Position played = pos;
    for (int ply = 0; ply < MaxPly; ++ply) {
      const std::vector<Move> legal = LegalMovesForTests(played);
      if (legal.empty()) break;
      moves.push_back(legal[random() % legal.size()]);
      UndoRecord undo;
      MakeMove(played, moves.back(), undo);
    }
    PlayAndTakeBack(*state, pos, moves, "game " + std::to_string(game));
  }
}

// The positions of random games, each with its accumulator from scratch.
std::vector<Position> RandomPositions(int count) {
  std::mt19937 random(36);
  std::vector<Position> positions;
  while (static_cast<int>(positions.size()) < count) {
    Position pos;
    EXPECT_TRUE(LoadFen(pos, StartFen));
    for (int ply = 0; ply < 200 && static_cast<int>(positions.size()) < count; ++ply) {
      const std::vector<Move> legal = LegalMovesForTests(pos);
      if (legal.empty()) break;
      UndoRecord undo;
      MakeMove(pos, legal[random() % legal.size()], undo);
      positions.push_back(pos);
    }
  }
  return positions;
}

// Every kernel set this processor runs, against the portable one: the
// update of a move and of a capture, and the output, for the weights of a
// network and for weights at the ends of their range, whose sums wrap.
TEST(NetworkKernelsTest, EveryKernelSetGivesThePortableNumbers) {
  InitTestTables();
  ASSERT_EQ(UsableKernels().front(), &PortableKernels);
  const std::vector<Position> positions = RandomPositions(300);
  for (const int spread : {300, 32767}) {
    const auto weights = RandomWeights(7, spread);
    for (const NetworkKernels* kernels : UsableKernels()) {
      for (std::size_t p = 0; p < positions.size(); ++p) {
        const Position& pos = positions[p];
        Accumulator before;
        RefreshAccumulator(*weights, pos, before);
        for (const int side : {Red, Black}) {
          EXPECT_EQ(NetworkOutput(*kernels, *weights, before, side), NetworkOutput(PortableKernels, *weights, before, side))
              << kernels->name << ", spread " << spread << ", position " << p;
          const std::int16_t* us = ViewOf(before, side);
          const std::int16_t* them = ViewOf(before, Opponent(side));
          EXPECT_EQ(kernels->output(us, them, weights->outputWeights),
                    PortableKernels.output(us, them, weights->outputWeights))
              << kernels->name << ", spread " << spread << ", position " << p;
        }
        // Rows of inputs picked by the position's number, as a move and a capture.
        const std::int16_t* rows[3];
        for (int r = 0; r < 3; ++r)
          rows[r] = weights->inputWeights + ((p * 7 + r * 331) % NetworkInputs) * NetworkHidden;
        for (const bool capture : {false, true}) {
          Accumulator vector, portable;
          for (int view = 0; view < 2; ++view) {
            if (capture) {
              kernels->capture(before.byView[view], vector.byView[view], rows[0], rows[1], rows[2]);
              PortableKernels.capture(before.byView[view], portable.byView[view], rows[0], rows[1], rows[2]);
            } else {
              kernels->move(before.byView[view], vector.byView[view], rows[0], rows[1]);
              PortableKernels.move(before.byView[view], portable.byView[view], rows[0], rows[1]);
            }
          }
          EXPECT_TRUE(SameAccumulator(vector, portable))
              << kernels->name << (capture ? " capture" : " move") << ", spread " << spread << ", position " << p;
        }
      }
    }
  }
}

TEST(NetworkKernelsTest, TheChosenSetIsTheLastUsableOne) {
  EXPECT_EQ(&ChosenKernels(), UsableKernels().back());
}

// The score of known accumulators: the output's bias alone, and one value
// of each view, clamped, weighed and scaled as the file's layout says.
TEST(NetworkOutputTest, ScoreIsTheScaledSumOfTheClampedValues) {
  auto weights = std::make_unique<NetworkWeights>();
  Accumulator accumulator{};
  weights->outputBias = InputQuantum * OutputQuantum;  // 1.0: 400 units
  EXPECT_EQ(NetworkOutput(PortableKernels, *weights, accumulator, Red), OutputScale);
  weights->outputBias = 0;
  weights->outputWeights[3] = OutputQuantum;                  // 1.0 on the side to move's value 3
  weights->outputWeights[NetworkHidden + 5] = -OutputQuantum;  // -1.0 on the other's value 5
  ViewOf(accumulator, Red)[3] = InputQuantum / 2 + 1;          // 128/255
  ViewOf(accumulator, Black)[5] = 1000;                         // clamped to 1.0
  EXPECT_EQ(NetworkOutput(PortableKernels, *weights, accumulator, Red), (128 - 255) * OutputScale / InputQuantum);
  ViewOf(accumulator, Black)[5] = -1000;                        // clamped to 0
  EXPECT_EQ(NetworkOutput(PortableKernels, *weights, accumulator, Red), 128 * OutputScale / InputQuantum);
  // From black's side the halves change places.
  EXPECT_EQ(NetworkOutput(PortableKernels, *weights, accumulator, Black), 0);
  // Never a mate score.
  weights->outputBias = 100 * InputQuantum * OutputQuantum;
  EXPECT_EQ(NetworkOutput(PortableKernels, *weights, accumulator, Red), MateThreshold - 1);
  weights->outputBias = -100 * InputQuantum * OutputQuantum;
  EXPECT_EQ(NetworkOutput(PortableKernels, *weights, accumulator, Red), 1 - MateThreshold);
}

TEST(BuiltInNetworkTest, TheNetworkBuiltIntoTheBinaryLoadsAndTellsTheSidesApart) {
  InitTestTables();
  auto weights = std::make_unique<NetworkWeights>();
  ASSERT_TRUE(LoadBuiltInNetwork(*weights));
  EXPECT_EQ(BuiltInNetworkSize, NetworkFileBytes);
  // A Rook up is better for the side that has it, whoever is to move.
  Position pos;
  ASSERT_TRUE(LoadFen(pos, "rnbakabn1/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w"));
  EXPECT_GT(EvaluateAfresh(*weights, pos), 0);
  ASSERT_TRUE(LoadFen(pos, "rnbakabn1/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR b"));
  EXPECT_LT(EvaluateAfresh(*weights, pos), 0);
}

}  // namespace
