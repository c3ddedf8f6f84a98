#include "eval/pawns.h"

#include <gtest/gtest.h>

#include <string>

#include "position_checks.h"

namespace {

struct PawnCase {
  const char* name;
  const char* fen;
  int side;
  bool live, low, shortOfKing, lowAndTwoLive, twoLow, twoShortOfKing, threeLow;
};

class PawnPredicates : public testing::TestWithParam<PawnCase> {};

TEST_P(PawnPredicates, CountRowsFromTheSidesOwnBackRank) {
  const PawnCase& c = GetParam();
  Position pos;
  ASSERT_TRUE(LoadFen(pos, c.fen));
  EXPECT_EQ(HasLivePawn(pos, c.side), c.live);
  EXPECT_EQ(HasLowPawn(pos, c.side), c.low);
  EXPECT_EQ(HasPawnShortOfKing(pos, c.side), c.shortOfKing);
  EXPECT_EQ(HasLowAndTwoLivePawns(pos, c.side), c.lowAndTwoLive);
  EXPECT_EQ(HasTwoLowPawns(pos, c.side), c.twoLow);
  EXPECT_EQ(HasTwoPawnsShortOfKing(pos, c.side), c.twoShortOfKing);
  EXPECT_EQ(HasThreeLowPawns(pos, c.side), c.threeLow);
}

INSTANTIATE_TEST_SUITE_P(
    EvalTest, PawnPredicates,
    testing::Values(
        //        name                fen                                side  live   low    short  low+2  2low   2short 3low
        // Red Pawns on rows 9 and 8, the black King on row 9.
        PawnCase{"RedRows9And8",      "P3k4/2P6/9/9/9/9/9/9/9/3K5 w",    Red,  true,  false, true,  false, false, false, false},
        // Rows 8, 7 and 6 against a King on row 7: one low, three live, one short.
        PawnCase{"RedRows8To6",       "9/P8/4k1P2/2P6/9/9/9/9/9/3K5 w",  Red,  true,  true,  true,  true,  false, false, false},
        // Rows 6, 5 and 3, the King on row 9: all low, all short.
        PawnCase{"RedRows6And5And3",  "4k4/9/9/P8/4P4/9/8P/9/9/3K5 w",   Red,  true,  true,  true,  true,  true,  true,  true},
        // Black's rows run the other way: its Pawns on red's rows 0, 4 and 6
        // are its rows 9, 5 and 3; the red King on red's row 1 is on black's row 8.
        PawnCase{"BlackRows9And5And3", "3k5/9/9/p8/9/4p4/9/9/4K4/p8 b",  Black, true, true,  true,  true,  true,  true,  false},
        // No Pawns at all.
        PawnCase{"NoPawns",           "3k5/9/9/9/9/9/9/9/9/4K4 w",       Red,  false, false, false, false, false, false, false}),
    [](const testing::TestParamInfo<PawnCase>& info) { return std::string(info.param.name); });

}  // namespace
