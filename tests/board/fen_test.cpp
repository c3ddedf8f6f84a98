/*
 * Checks reading and writing of FEN text: what a board becomes in the position record, which text
 * is refused and with which reason, and which odd boards still pass. Accepted text goes through
 * LoadFen, and the result is compared with the written form, with a second position or with a
 * recount of the board. Refused text goes straight to ReadFen, whose two forms must agree that it
 * fails.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/fen.h"
#include "board/makemove.h"
#include "position_checks.h"

namespace {

// Has one number more than the writer puts out: this text ends in "- - 0 1", the written one in "-
// - 1".
constexpr const char* StartFen = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1";

class FenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitTestTables(); }
  // The text is copied into the returned string before the local buffer goes away, so a test can
  // keep it.
  static std::string Written(const Position& pos) {
    char buffer[FenBufferSize];
    WriteFen(pos, buffer);
    return buffer;
  }
  Position pos;
};

// The start position fixes the counts by class: 2 Rooks, 2 Cannons and 2 Knights make 6 a side; 1
// King, 2 Advisors, 2 Bishops and 5 Pawns make 10. Both sides together give 20 in the second class
// and 32 pieces in all.
TEST_F(FenTest, StartPosition) {
  ASSERT_TRUE(LoadFen(pos, StartFen));
  EXPECT_EQ(pos.sideToMove, static_cast<std::uint32_t>(Red));
  EXPECT_EQ(pos.sideCount[Red] + pos.sideCount[Black], 32u);
  EXPECT_EQ(pos.quietPlyCount, 0u);
  EXPECT_EQ(pos.historyCount, 0u);
  EXPECT_EQ(pos.classCountBySide[Red][1], 6u);  // Rooks, Cannons, Knights
  EXPECT_EQ(pos.classCountBySide[Red][2], 10u);  // King, Advisors, Bishops, Pawns
  EXPECT_EQ(pos.classCount[2], 20u);
  EXPECT_TRUE(ConsistentWithBoard(pos));
  EXPECT_EQ(Written(pos), "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 1");
}

// The comparison is by text, so a board added here must be in the form the writer produces: runs
// of empty squares as one digit and full ranks of nine files.
TEST_F(FenTest, WrittenTextReadsBackToTheSameBoard) {
  const char* boards[] = {
      "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR b",
      "r1ba1abr1/4k4/1cn3nc1/p1p1p3p/6p2/2P6/P3P1P1P/1C2C1N2/9/RNBAKAB1R w",
      "3k5/9/9/9/9/9/9/9/4A4/4K4 b",
      "4k4/9/9/9/4P4/9/9/9/9/4K4 w",
      "2ba1k3/4a1P2/4b4/9/9/9/9/B8/4A4/3AK1B2 w",
  };
  for (const char* board : boards) {
    ASSERT_TRUE(LoadFen(pos, board));
    EXPECT_TRUE(ConsistentWithBoard(pos)) << board;
    EXPECT_EQ(Written(pos), std::string(board) + " - - 1");
  }
}

// The first character after the blanks decides, and of the letters tried here b alone means Black;
// x falls back to Red. The first space ends the board, so a tab may follow it, while a tab
// directly after the board is refused as an unknown character.
TEST_F(FenTest, SideLetter) {
  const std::pair<const char*, int> cases[] = {
      {" w", Red}, {" r", Red}, {" b", Black}, {"  black", Black}, {" \t b - - 0 1", Black}, {" x", Red},
  };
  for (const auto& [suffix, side] : cases) {
    ASSERT_TRUE(LoadFen(pos, (std::string("3k5/9/9/9/9/9/9/9/9/4K4") + suffix).c_str()));
    EXPECT_EQ(pos.sideToMove, static_cast<std::uint32_t>(side)) << '"' << suffix << '"';
  }
}

// The numbers 37 and 80 must leave no trace: the position has to equal one read from the same
// board without them.
TEST_F(FenTest, TrailingFieldsAndLeadingBlanksAreIgnored) {
  Position cut;
  ASSERT_TRUE(LoadFen(cut, "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR b"));
  ASSERT_TRUE(LoadFen(pos, " \t rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR b - - 37 80"));
  EXPECT_TRUE(SamePosition(cut, pos));
}

// Two quiet moves are written as 2, yet a freshly read board with a quiet count of 0 is written as
// 1, so the number is not simply the count plus one.
TEST_F(FenTest, NumberCountsPliesSinceTheLastCapture) {
  ASSERT_TRUE(LoadFen(pos, "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR b"));
  UndoRecord undo[2];
  MakeMove(pos, TextToMove("h7e7"), undo[0]);
  MakeMove(pos, TextToMove("h2e2"), undo[1]);
  EXPECT_EQ(Written(pos), "rnbakabnr/9/1c2c4/p1p1p1p1p/9/9/P1P1P1P1P/1C2C4/9/RNBAKABNR b - - 2");
}

// why labels a failed case in the test output; error is the single reason expected, even where a
// text has several faults.
struct Rejected {
  const char* why;
  const char* fen;
  FenError error;
};

// Text the engine cannot take safely: ReadFen says no, and why; the
// sanitizers watch that nothing outside the record is touched on the way.
const Rejected RejectedTexts[] = {
    {"empty text", "", FenError::NoSide},
    {"board only", "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR", FenError::NoSide},
    {"board and blanks only", "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR  \t", FenError::NoSide},
    {"eleven ranks", "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR/9 w", FenError::TooManyRanks},
    {"many ranks", "3k5/9/9/9/9/9/9/9/9/4K4/9/9/9/9/9/9/9/9/9/9/9/9/9/9/9/9/9 w", FenError::TooManyRanks},
    {"ten files by digits", "3k5/9/9/9/9/55/9/9/9/4K4 w", FenError::TooManyFiles},
    {"a letter after nine files", "3k5/9/9/9/9/9p/9/9/9/4K4 w", FenError::TooManyFiles},
    {"far too many files", "3k5/999999999999P/9/9/9/9/9/9/9/4K4 w", FenError::TooManyFiles},
    {"a letter outside the table", "3k5/9/9/9/9/4q4/9/9/9/4K4 w", FenError::UnknownCharacter},
    {"a sign outside the table", "3k5/9/9/9/9/4*4/9/9/9/4K4 w", FenError::UnknownCharacter},
    {"a tab inside the board field", "3k5/9/9/9/9/9/9/9/9/4K4\tw", FenError::UnknownCharacter},
    {"no red King", "3k5/9/9/9/9/9/9/9/9/9 w", FenError::NoKing},
    {"no black King", "9/9/9/9/9/9/9/9/9/4K4 w", FenError::NoKing},
    {"two black Kings", "3k1k3/9/9/9/9/9/9/9/9/4K4 w", FenError::TwoKings},
    {"red King outside the palace", "3k5/9/9/9/9/9/9/9/9/K8 w", FenError::KingOutsidePalace},
    {"red King in the black palace", "3kK4/9/9/9/9/9/9/9/9/9 w", FenError::KingOutsidePalace},
    {"black King outside the palace", "9/9/9/9/4k4/9/9/9/9/4K4 w", FenError::KingOutsidePalace},
    {"three Rooks", "3k5/rrr6/9/9/9/9/9/9/9/4K4 w", FenError::TooManyOfAKind},
    {"three Cannons", "3k5/9/ccc6/9/9/9/9/9/9/4K4 w", FenError::TooManyOfAKind},
    {"three Knights", "3k5/9/9/9/9/9/9/NNN6/9/4K4 w", FenError::TooManyOfAKind},
    {"three Advisors", "3k5/9/9/9/9/9/9/9/3AAA3/4K4 w", FenError::TooManyOfAKind},
    {"three Bishops", "3k5/9/9/9/9/B1B1B4/9/9/9/4K4 w", FenError::TooManyOfAKind},
    {"six Pawns", "3k5/9/9/9/9/PPPPPP3/9/9/9/4K4 w", FenError::TooManyOfAKind},
    {"Advisor outside its palace", "3k5/9/9/9/9/9/9/9/A8/4K4 w", FenError::AdvisorOutsidePalace},
    {"Advisor in the other palace", "3kA4/9/9/9/9/9/9/9/9/4K4 w", FenError::AdvisorOutsidePalace},
    {"Bishop across the river", "3k5/9/9/9/2B6/9/9/9/9/4K4 w", FenError::BishopAcrossRiver},
    {"the side not to move is in check", "3k5/9/9/9/9/9/9/9/9/3RK4 w", FenError::SideNotToMoveInCheck},
    {"the Kings face each other", "4k4/9/9/9/9/9/9/9/9/4K4 w", FenError::KingsFace},
    {"the Kings face each other, black to move", "5k3/9/9/9/9/9/9/9/9/5K3 b", FenError::KingsFace},
    // The board is read from the top rank down and the first fault counts;
    // the whole position is judged only once the board is read.
    {"a misplaced Bishop above a stray sign", "3k5/9/9/9/2B6/9/9/9/4*4/4K4 w", FenError::BishopAcrossRiver},
    {"no red King and a misplaced Bishop", "3k5/9/9/9/2B6/9/9/9/9/9 w", FenError::BishopAcrossRiver},
};

// A rank is refused as soon as it passes nine files: "55" is 5 + 5 = 10 and "9p" is 9 + 1 = 10.
TEST_F(FenTest, RejectsTextItCannotTakeAndSaysWhy) {
  for (const Rejected& r : RejectedTexts) {
    EXPECT_FALSE(ReadFen(pos, r.fen)) << r.why;
    // Starts as None, which no row expects, so a refusal that stored no reason would fail the
    // comparison below.
    FenError error = FenError::None;
    EXPECT_FALSE(ReadFen(pos, r.fen, error)) << r.why;
    EXPECT_EQ(error, r.error) << r.why << ": got \"" << FenErrorText(error) << '"';
  }
}

// The first board is the one refused above with White's letter w: with b to move, the King in
// check belongs to the side to move, which is allowed.
TEST_F(FenTest, AcceptsHarmlessOddities) {
  const char* accepted[] = {
      "3k5/9/9/9/9/9/9/9/9/3RK4 b",   // the side to move is in check
      "3k5/9/9/9/9/9/9/1B7/9/4K4 w",   // a Bishop off its points, on its own half
      "3k5/9/9/9/9/9/9/9/3A5/4K4 w",   // an Advisor off its points, in its palace
      "3k5/9/9/9/9/9/9/9/P8/4K4 w",    // a Pawn behind its start rank
      "3k/9/9/9/9/9/9/9/9/4K w",       // short ranks end in empty squares
  };
  for (const char* fen : accepted) {
    EXPECT_TRUE(LoadFen(pos, fen));
    EXPECT_TRUE(ConsistentWithBoard(pos)) << fen;
    // Starts with a fault on purpose: a successful read must set the reason back to None.
    FenError error = FenError::TooManyRanks;
    EXPECT_TRUE(ReadFen(pos, fen, error)) << fen;
    EXPECT_EQ(error, FenError::None) << fen;
  }
}

}  // namespace
