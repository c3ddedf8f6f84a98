#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "movegen/generate.h"
#include "movegen_test_util.h"

namespace {

using Texts = std::vector<std::string>;

constexpr const char* StartFen = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";

Texts MovesFrom(const MoveList& list, const char* square) {
  Texts from;
  for (const std::string& text : MoveTexts(list))
    if (text.compare(0, 2, square) == 0) from.push_back(text);
  return from;
}

TEST(GenerateTest, StartPositionHasTwoCannonCapturesFirst) {
  auto pos = FromFen(StartFen);
  MoveList list;
  list.count = 0;
  GenerateCaptures(list, *pos);
  EXPECT_EQ(MoveTexts(list), (Texts{"b2b9", "h2h9"}));
  // Each Knight is defended by the Rook beside it: 2 - 2.
  EXPECT_EQ(list.scores[0], 0);
  EXPECT_EQ(list.scores[1], 0);

  MoveList quiets;
  quiets.count = 0;
  GenerateQuiets(quiets, *pos);
  EXPECT_EQ(quiets.count, 42);

  GenerateMoves(list, *pos);
  ASSERT_EQ(list.count, 44);
  EXPECT_EQ(MoveTexts(list)[0], "b2b9");
  EXPECT_EQ(MoveTexts(list)[1], "h2h9");
}

TEST(GenerateTest, SliderQuietsComeFarthestFirstInDirectionOrder) {
  auto pos = FromFen("R8/4k4/9/9/9/9/9/9/3K5/9 w");
  MoveList list;
  GenerateMoves(list, *pos);
  EXPECT_EQ(MovesFrom(list, "a9"), (Texts{"a9i9", "a9h9", "a9g9", "a9f9", "a9e9", "a9d9", "a9c9", "a9b9", "a9a0",
                                          "a9a1", "a9a2", "a9a3", "a9a4", "a9a5", "a9a6", "a9a7", "a9a8"}));
}

struct CaptureCase {
  const char* name;
  const char* fen;
  Texts captures;
  std::vector<int> scores;
};

class CaptureTest : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(CaptureTest, TargetsOrderAndScores) {
  const CaptureCase& c = GetParam();
  auto pos = FromFen(c.fen);
  MoveList list;
  list.count = 0;
  GenerateCaptures(list, *pos);
  EXPECT_EQ(MoveTexts(list), c.captures);
  for (int i = 0; i < list.count && i < static_cast<int>(c.scores.size()); ++i)
    EXPECT_EQ(list.scores[i], c.scores[i]) << MoveTexts(list)[i];
}

// A list that is only counted gets the same captures in the same order, and
// its score slots keep what they held.
TEST_P(CaptureTest, UnscoredListHasTheSameCaptures) {
  const CaptureCase& c = GetParam();
  auto pos = FromFen(c.fen);
  MoveList list;
  list.count = 0;
  std::fill(std::begin(list.scores), std::end(list.scores), std::int16_t{99});
  GenerateCaptures(list, *pos, CaptureScoring::Unscored);
  EXPECT_EQ(MoveTexts(list), c.captures);
  for (int i = 0; i < list.count; ++i) EXPECT_EQ(list.scores[i], 99) << MoveTexts(list)[i];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaptureTest,
    ::testing::Values(
        // A Cannon with an enemy piece next to it and nothing behind takes nothing.
        CaptureCase{"CannonWithoutScreen", "4k4/9/9/9/9/2Cp5/9/9/9/3K5 w", {}, {}},
        // Over one screen it takes the next piece.
        CaptureCase{"CannonOverScreen", "4k4/9/9/9/9/2Cp1p3/9/9/9/3K5 w", {"c4f4"}, {1}},
        // Rank first, then the file toward red's back rank, then toward black's.
        // The Pawn is defended by the black Cannon over the capturing Rook
        // itself, which has not moved yet: 1 - 3.
        CaptureCase{"RookDirectionsAndDefenceOverTheMover", "5k3/9/9/9/4p4/9/4R4/4c4/9/3K5 w", {"e3e2", "e3e5"}, {2, -2}},
        // An undefended Rook taken by a Pawn: 3.
        CaptureCase{"PawnTakesUndefendedRook", "4k4/9/9/9/4r4/4P4/9/9/9/3K5 w", {"e4e5"}, {3}},
        // A Bishop off its points, which only a position read from outside
        // can hold, takes like any other.
        CaptureCase{"BishopOffItsPoints", "4k4/9/9/9/9/9/4r4/9/2B6/3K5 w", {"c1e3"}, {3}},
        // Advisor 1 and Bishop 1 before Advisor 2 and Bishop 2.
        CaptureCase{"GuardOrder", "4k4/9/9/9/9/2B3B2/9/4p4/3A1A3/4K4 w",
                    {"d1e2", "c4e2", "f1e2", "g4e2"}, {1, 1, 1, 1}}),
    [](const auto& info) { return info.param.name; });

struct StepCase {
  const char* name;
  const char* fen;
  const char* square;
  Texts moves;
};

class StepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepTest, MovesOfOnePiece) {
  const StepCase& c = GetParam();
  auto pos = FromFen(c.fen);
  MoveList list;
  GenerateMoves(list, *pos);
  EXPECT_EQ(MovesFrom(list, c.square), c.moves);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StepTest,
    ::testing::Values(
        StepCase{"KnightFree", "4k4/9/9/9/9/4N4/9/9/9/3K5 w", "e4",
                 {"e4d6", "e4f6", "e4c5", "e4g5", "e4c3", "e4g3", "e4d2", "e4f2"}},
        // A leg blocked by an own piece or by an enemy piece closes that direction.
        StepCase{"KnightLegsBlocked", "4k4/9/9/9/4p4/3PN4/9/9/9/3K5 w", "e4", {"e4g5", "e4g3", "e4d2", "e4f2"}},
        StepCase{"PawnBeforeTheRiver", "4k4/9/9/9/9/9/4P4/9/9/3K5 w", "e3", {"e3e4"}},
        StepCase{"PawnAcrossTheRiver", "4k4/9/9/9/4P4/9/9/9/9/3K5 w", "e5", {"e5e6", "e5d5", "e5f5"}},
        StepCase{"PawnOnTheEdgeAcross", "4k4/9/9/P8/9/9/9/9/9/3K5 w", "a6", {"a6a7", "a6b6"}},
        // A Bishop stays on its own half and needs an empty eye.
        StepCase{"BishopAtTheRiver", "4k4/9/9/9/9/4B4/3p5/9/9/3K5 w", "e4", {"e4g2"}}),
    [](const auto& info) { return info.param.name; });

TEST(GenerateTest, GeneratorsAppendToAList) {
  auto pos = FromFen(StartFen);
  MoveList list;
  list.count = 1;
  list.moves[0] = NoMove;
  GenerateCaptures(list, *pos);
  GenerateQuiets(list, *pos);
  EXPECT_EQ(list.count, 45);
  EXPECT_EQ(list.moves[0], NoMove);
}

}  // namespace
