#include <gtest/gtest.h>

#include "movegen/pins.h"
#include "movegen_test_util.h"

namespace {

struct PinCase {
  const char* name;
  const char* fen;
  const char* square;  // a red piece; black is the attacker
  unsigned clauses;
  bool pinned;
};

int SquareOf(const char* text) { return FromSquare(M((std::string(text) + "a0").c_str())); }

class IsPinnedTest : public ::testing::TestWithParam<PinCase> {};

TEST_P(IsPinnedTest, Clauses) {
  const PinCase& c = GetParam();
  auto pos = FromFen(c.fen);
  EXPECT_EQ(IsPinned(*pos, SquareOf(c.square), Black, c.clauses), c.pinned);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IsPinnedTest,
    ::testing::Values(
        // An Advisor off the King's lines is pinned only as a Knight's leg.
        PinCase{"AdvisorOffTheLines", "3k5/9/9/9/3r5/9/9/3A5/4K4/9 w", "d2", AllPins, false},
        PinCase{"AdvisorOnKnightLeg", "3k5/9/9/9/9/9/9/2nA5/4K4/9 w", "d2", AllPins, true},
        PinCase{"AdvisorOnKnightLegWithoutThatClause", "3k5/9/9/9/9/9/9/2nA5/4K4/9 w", "d2",
                RookPin | CannonPin | FacingKingsPin, false},
        // The only piece between the Kings.
        PinCase{"BetweenTheKings", "4k4/9/9/9/9/9/9/9/4C4/4K4 w", "e1", AllPins, true},
        PinCase{"BetweenTheKingsLinePinsOnly", "4k4/9/9/9/9/9/9/9/4C4/4K4 w", "e1", LinePins, false},
        // Either of two pieces between King and Cannon; none of three.
        PinCase{"FirstOfTwoScreens", "3k5/9/9/4c4/9/9/4P4/9/4N4/4K4 w", "e1", AllPins, true},
        PinCase{"SecondOfTwoScreens", "3k5/9/9/4c4/9/9/4P4/9/4N4/4K4 w", "e3", AllPins, true},
        PinCase{"OneOfThreeScreens", "3k5/9/9/4c4/9/4P4/4P4/9/4N4/4K4 w", "e3", AllPins, false},
        // Alone before a Rook on the King's rank.
        PinCase{"BeforeRookOnRank", "4k4/9/9/9/9/9/9/9/9/3KN2r1 w", "e0", AllPins, true},
        PinCase{"BeforeRookBehindAnother", "4k4/9/9/9/9/9/9/9/9/3KNB1r1 w", "e0", AllPins, false}),
    [](const auto& info) { return info.param.name; });

TEST(PinsTest, CannonLinedUpBehindTheOneInFront) {
  // King e0, screen e1, Cannons e3 and e4: the far one has exactly two
  // pieces, the screen among them, before the King.
  auto pos = FromFen("4k4/9/9/9/9/4c4/4c4/9/4R4/4K4 w");
  EXPECT_TRUE(IsLinedUpBehind(*pos, SquareOf("e1"), SquareOf("e4"), Black));
  EXPECT_FALSE(IsLinedUpBehind(*pos, SquareOf("e1"), SquareOf("e3"), Black));
}

TEST(PinsTest, KnightLeg) {
  auto pos = FromFen("3k5/9/9/9/9/9/9/2nA5/4K4/9 w");
  EXPECT_TRUE(IsKnightLeg(*pos, SquareOf("d2"), Black));
  EXPECT_FALSE(IsKnightLeg(*pos, SquareOf("d1"), Black));
}

TEST(PinsTest, KingLineStep) {
  const int king = SquareOf("e1");
  EXPECT_EQ(KingLineStep(king - SquareOf("b1")), 1);   // three files left
  EXPECT_EQ(KingLineStep(king - SquareOf("i1")), -1);  // four files right
  EXPECT_EQ(KingLineStep(king - SquareOf("e9")), 16);  // up the file, toward red
  EXPECT_EQ(KingLineStep(king - SquareOf("e0")), -16);
  EXPECT_EQ(KingLineStep(6), 0);  // six files never occur with a palace King
  EXPECT_EQ(KingLineStep(king - SquareOf("d2")), 0);
}

}  // namespace
