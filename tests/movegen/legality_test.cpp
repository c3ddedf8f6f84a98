#include <gtest/gtest.h>

#include "movegen/generate.h"
#include "movegen/legality.h"
#include "movegen_test_util.h"

namespace {

constexpr const char* StartFen = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";

struct MoveCase {
  const char* name;
  const char* fen;
  const char* move;
  bool expected;
};

std::string CaseName(const ::testing::TestParamInfo<MoveCase>& info) { return info.param.name; }

// Positions in which the side to move is not in check.
const MoveCase KingSafetyCases[] = {
    // A Knight alone between its King and a Rook is pinned; with a second
    // piece between it moves freely.
    {"PinnedKnight", "3k5/9/4r4/9/9/9/9/4N4/9/4K4 w", "e2c3", false},
    {"KnightBehindAnotherPiece", "3k5/9/4r4/9/9/9/4P4/4N4/9/4K4 w", "e2c3", true},
    // One of two screens before a Cannon may not leave the line, but may take
    // the Cannon or move along the line.
    {"ScreenLeavesCannonLine", "3k5/9/9/4c4/9/9/4P4/9/4C4/4K4 w", "e1d1", false},
    {"ScreenTakesCannon", "3k5/9/9/4c4/9/9/4P4/9/4C4/4K4 w", "e1e6", true},
    {"ScreenMovesAlongLine", "3k5/9/9/4c4/9/9/4P4/9/4C4/4K4 w", "e3e4", true},
    // Nothing may step onto the open line between the King and a Cannon.
    {"StepIntoCannonLine", "3k5/9/9/9/4c4/9/R8/9/9/4K4 w", "a3e3", false},
    {"StepBesideCannonLine", "3k5/9/9/9/4c4/9/R8/9/9/4K4 w", "a3a4", true},
    // A piece on the leg of a Knight aimed at the King moves only to take it.
    {"LegBlockerTakesKnight", "5k3/9/9/9/9/9/9/3n5/3R5/4K4 w", "d1d2", true},
    {"LegBlockerLeaves", "5k3/9/9/9/9/9/9/3n5/3R5/4K4 w", "d1c1", false},
    // The only piece between the Kings may move along their file only.
    {"LeavesKingsFile", "4k4/9/9/9/9/9/4C4/9/9/4K4 w", "e3d3", false},
    {"AlongKingsFile", "4k4/9/9/9/9/9/4C4/9/9/4K4 w", "e3e5", true},
    // The King may not step onto the open file of the other King.
    {"KingFacesKing", "4k4/9/9/9/9/9/9/9/9/3K5 w", "d0e0", false},
    {"KingStepsAside", "4k4/9/9/9/9/9/9/9/9/3K5 w", "d0d1", true},
};

class IsLegalMoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(IsLegalMoveTest, MakeFreeTestAgreesWithTheBoard) {
  const MoveCase& c = GetParam();
  auto pos = FromFen(c.fen);
  EXPECT_EQ(IsLegalMove(M(c.move), *pos), c.expected);
  NodeLegality legality;
  ResetNodeLegality(legality);
  EXPECT_EQ(IsLegalMove(M(c.move), *pos, legality), c.expected);
  KingShield shield;
  FindKingShield(shield, *pos);
  EXPECT_EQ(IsLegalMove(M(c.move), *pos, shield), c.expected);
  EXPECT_EQ(MoveKeepsKingSafe(M(c.move), *pos), c.expected);
  EXPECT_EQ(IsLegalInPosition(M(c.move), *pos), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, IsLegalMoveTest, ::testing::ValuesIn(KingSafetyCases), CaseName);

const MoveCase PseudoLegalCases[] = {
    {"CannonCapture", StartFen, "b2b9", true},
    {"CannonCannotPassItsScreen", StartFen, "b2b8", false},
    {"CannonQuiet", StartFen, "b2b6", true},
    {"Knight", StartFen, "h0g2", true},
    {"KnightNotAKnightStep", StartFen, "h0h2", false},
    {"KingStep", StartFen, "e0e1", true},
    {"OntoOwnPiece", StartFen, "e0d0", false},
    {"Advisor", StartFen, "d0e1", true},
    {"Bishop", StartFen, "c0e2", true},
    {"PawnForward", StartFen, "a3a4", true},
    {"PawnSidewaysBeforeTheRiver", StartFen, "a3b3", false},
    {"RookBlocked", StartFen, "a0a4", false},
    {"OtherSidesPiece", StartFen, "b9c7", false},
    {"FromEmptySquare", StartFen, "e1e2", false},
};

class IsPseudoLegalTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(IsPseudoLegalTest, MovementRules) {
  const MoveCase& c = GetParam();
  auto pos = FromFen(c.fen);
  EXPECT_EQ(IsPseudoLegal(M(c.move), *pos), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, IsPseudoLegalTest, ::testing::ValuesIn(PseudoLegalCases), CaseName);

// Moves from outside must obey the pieces' rules, not only leave the King safe.
const MoveCase OutsideMoveCases[] = {
    {"KingLeavesPalace", "4k4/9/9/9/9/2B6/9/9/9/3K5 w", "d0c0", false},
    {"KingInPalace", "4k4/9/9/9/9/2B6/9/9/9/3K5 w", "d0d1", true},
    {"BishopCrossesRiver", "4k4/9/9/9/9/2B6/9/9/9/3K5 w", "c4e6", false},
    {"BishopOwnHalf", "4k4/9/9/9/9/2B6/9/9/9/3K5 w", "c4e2", true},
    {"NotAMoveAtAll", "4k4/9/9/9/9/2B6/9/9/9/3K5 w", "c4c9", false},
    // In check the evasions decide: a quiet move that ignores the check is out.
    {"IgnoresCheck", "4k4/9/9/9/9/2B6/9/9/9/3K4r w", "c4e2", false},
    {"AnswersCheck", "4k4/9/9/9/9/2B6/9/9/9/3K4r w", "d0d1", true},
};

class IsLegalInPositionTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(IsLegalInPositionTest, OnlyLegalMoves) {
  const MoveCase& c = GetParam();
  auto pos = FromFen(c.fen);
  EXPECT_EQ(IsLegalInPosition(M(c.move), *pos), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, IsLegalInPositionTest, ::testing::ValuesIn(OutsideMoveCases), CaseName);

// The count of a side not in check agrees with the pseudo-legal moves that
// the board itself finds safe; in check it counts the evasions.
TEST(CountLegalMovesTest, AgreesWithTheBoard) {
  for (const MoveCase& c : KingSafetyCases) {
    auto pos = FromFen(c.fen);
    MoveList pseudo;
    GenerateMoves(pseudo, *pos);
    int safe = 0;
    for (int i = 0; i < pseudo.count; ++i) safe += MoveKeepsKingSafe(pseudo.moves[i], *pos) ? 1 : 0;
    EXPECT_EQ(CountLegalMoves(*pos), safe) << c.name;
  }
  auto checked = FromFen("5k3/9/9/9/2R6/9/9/1N7/9/r2K5 w");  // the Rook on a0 checks
  EXPECT_EQ(CountLegalMoves(*checked), 4);
}

TEST(GenerateRootMovesTest, StartPositionKeepsAllMovesInGenerationOrder) {
  auto pos = FromFen(StartFen);
  MoveList root;
  GenerateRootMoves(root, *pos);
  ASSERT_EQ(root.count, 44);
  EXPECT_EQ(MoveTexts(root)[0], "b2b9");
}

}  // namespace
