/*
 * Checks the attack queries against small hand-made positions, mostly from tables of FEN strings
 * with the expected answer. A square is written as a byte whose high digit is the row, 3 for rank
 * 9 down to C for rank 0, and whose low digit is the file, 3 for a to B for i, so e9 is 0x37 and
 * e0 is 0xC7. Each table row loads its own position, so the rows do not depend on one another.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/attacks.h"
#include "board/makemove.h"
#include "position_checks.h"

namespace {

class AttacksTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitTestTables(); }
  // GoogleTest builds a new fixture for each test, so no position carries over between tests.
  Position pos;
};

// `flags` and `checkers` describe the pieces checking the King of the side to move; `checkers` is
// compared in order.
struct CheckersCase {
  const char* what;
  const char* fen;
  std::uint32_t flags;
  std::vector<std::uint32_t> checkers;
};

// The rows pin down the flag bits: Knight 1 gives 0x03 and Knight 2 gives 0x05, so 0x01 is common
// to both, and the Cannons do the same with 0x30 and 0x50. Several checkers OR together: a Rook
// (0x08) and Knight 1 (0x03) make 0x0B, and Pawns add 0x80 once however many there are. The order
// is Rook, Knight, then the Pawns left, right and below the King.
TEST_F(AttacksTest, FindCheckersListsEveryCheckerInOrder) {
  const CheckersCase cases[] = {
      {"start position, red to move", "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w", 0, {}},
      {"start position, black to move", "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR b", 0, {}},
      {"Rook on the King's file", "4k4/9/9/9/9/9/9/9/4R4/3K5 b", 0x08, {0xB7}},
      {"Rook behind a piece", "4k4/9/9/9/4p4/9/9/9/4R4/3K5 b", 0, {}},
      {"Cannon 1 over one piece", "4k4/9/9/9/4p4/9/9/9/4C4/3K5 b", 0x30, {0xB7}},
      {"Cannon 2 over one piece", "4k4/9/9/9/4p4/9/9/9/C3C4/3K5 b", 0x50, {0xB7}},
      {"Cannon over two pieces", "4k4/9/9/9/4p4/4P4/9/9/4C4/3K5 b", 0, {}},
      {"Knight 1 with its leg empty", "4k4/9/3N5/9/9/9/9/9/9/3K5 b", 0x03, {0x56}},
      {"Knight 2 with its leg empty", "4k4/9/N2N5/9/9/9/9/9/9/3K5 b", 0x05, {0x56}},
      {"Knight with its leg blocked", "4k4/3p5/3N5/9/9/9/9/9/9/3K5 b", 0, {}},
      {"Pawn below the King", "4k4/4P4/9/9/9/9/9/9/9/3K5 b", 0x80, {0x47}},
      {"Pawn beside the King", "3Pk4/9/9/9/9/9/9/9/9/3K5 b", 0x80, {0x36}},
      {"Pawn above the King", "4P4/4k4/9/9/9/9/9/9/9/3K5 b", 0, {}},
      {"Rook and Knight, Rook first", "4k4/9/3N5/9/9/9/9/9/4R4/3K5 b", 0x0B, {0xB7, 0x56}},
      {"five checkers", "2N1R4/3PkP3/4P4/9/9/9/9/9/9/3K5 b", 0x8B, {0x37, 0x35, 0x46, 0x48, 0x57}},
      {"black Rook checks the red King", "3k5/9/9/9/9/9/9/9/4r4/4K4 w", 0x08, {0xB7}},
  };
  for (const CheckersCase& c : cases) {
    ASSERT_TRUE(LoadFen(pos, c.fen)) << c.what;
    CheckInfo info;
    FindCheckers(info, pos);
    EXPECT_EQ(info.flags, c.flags) << c.what;
    // Only the first `count` entries are compared; the rest of the array is not part of the
    // answer.
    EXPECT_EQ(std::vector<std::uint32_t>(info.checkers, info.checkers + info.count), c.checkers) << c.what;
  }
}

// The side passed is the attacker, and the answer does not depend on whose turn it is.
TEST_F(AttacksTest, IsAttackedAsksAboutTheOtherSidesKing) {
  ASSERT_TRUE(LoadFen(pos, "3k5/9/9/9/9/9/P8/9/4r4/4K4 w"));
  EXPECT_TRUE(IsAttacked(pos, Black));
  EXPECT_FALSE(IsAttacked(pos, Red));

  UndoRecord undo;
  MakeMove(pos, TextToMove("a3a4"), undo);  // ignores the check: black, to move, attacks red's King
  EXPECT_TRUE(IsAttacked(pos, Black));
  UnmakeMove(pos, TextToMove("a3a4"), undo);
  // The King lands on d0, facing the black King down an open file, and the answer is still false:
  // facing Kings are not counted as an attack here.
  MakeMove(pos, TextToMove("e0d0"), undo);  // steps out of it
  EXPECT_FALSE(IsAttacked(pos, Black));
}

// `side` is the attacker, and `square` may be empty or hold a piece of either side.
struct SquareCase {
  const char* what;
  const char* fen;
  int side;
  int square;
  bool attacked;
};

// The board is read as it stands, before any capture. In the third and fourth rows the red Rook on
// a5 still stands between a3 and a7 (0x53): it blocks the black Rook on a3 but serves as the one
// screen a Cannon there needs. The Bishop on c5 has an empty eye, so only the river keeps it from
// 0x67.
TEST_F(AttacksTest, SquareAttacked) {
  const SquareCase cases[] = {
      {"a Rook does not defend its own square", "3k5/9/9/9/r8/9/9/9/9/4K4 w", Black, 0x73, false},
      {"a second Rook on the line does", "3k5/9/r8/9/r8/9/9/9/9/4K4 w", Black, 0x73, true},
      {"a Rook behind the capturing Rook does not", "3k5/9/n8/9/R8/9/r8/9/9/4K4 w", Black, 0x53, false},
      {"a Cannon behind the capturing Rook does", "3k5/9/n8/9/R8/9/c8/9/9/4K4 w", Black, 0x53, true},
      {"a Knight with its leg empty", "3k5/9/2n6/9/9/9/9/9/9/4K4 w", Black, 0x47, true},
      {"a Knight with its leg blocked", "3k5/9/2nn5/9/9/9/9/9/9/4K4 w", Black, 0x47, false},
      {"a Pawn across the river, sideways", "3k5/9/9/9/9/4p4/9/9/9/4K4 w", Black, 0x86, true},
      {"a Pawn across the river, forward", "3k5/9/9/9/9/4p4/9/9/9/4K4 w", Black, 0x97, true},
      {"a Pawn on its own half, sideways", "3k5/9/9/4p4/9/9/9/9/9/4K4 w", Black, 0x66, false},
      {"an Advisor on its diagonal", "3k5/9/9/9/9/9/9/9/4A4/5K3 w", Red, 0xC6, true},
      {"an Advisor beside the square", "3k5/9/9/9/9/9/9/9/4A4/5K3 w", Red, 0xB6, false},
      {"the King one step away", "3k5/9/9/9/9/9/9/9/9/4K4 w", Red, 0xB7, true},
      {"the King a diagonal step away", "3k5/9/9/9/9/9/9/9/9/4K4 w", Red, 0xB6, false},
      {"a Bishop with its eye empty", "3k5/9/9/9/9/9/9/9/9/2B1K4 w", Red, 0xA7, true},
      {"a Bishop with its eye blocked", "3k5/9/9/9/9/9/9/9/3P5/2B1K4 w", Red, 0xA7, false},
      {"a Bishop never across the river", "3k5/9/9/9/9/2B6/9/9/9/4K4 w", Red, 0x67, false},
  };
  for (const SquareCase& c : cases) {
    ASSERT_TRUE(LoadFen(pos, c.fen)) << c.what;
    EXPECT_EQ(SquareAttacked(pos, c.side, c.square), c.attacked) << c.what;
  }
}

// The King stands on `from` in the loaded position; the question is whether `to` would be attacked
// once it has stepped there.
struct KingStepCase {
  const char* what;
  const char* fen;
  int from;
  int to;
  bool attacked;
};

// The black King steps; red attacks.
TEST_F(AttacksTest, KingTargetAttacked) {
  // The King must be lifted from `from` before the lines are read. Stepping back from e8 to e9
  // stays on the Rook's line, though the King itself blocks it now; with an adjacent Cannon the
  // same step is free of attack, since the King would have been its only screen. A piece taken on
  // `to` no longer attacks, but its defenders do. Facing Kings are again left out: the step to d8
  // counts as unattacked.
  const KingStepCase cases[] = {
      {"away from a Rook along its file", "9/4k4/9/9/4R4/9/9/9/9/3K5 b", 0x47, 0x37, true},
      {"off a Rook's file", "9/4k4/9/9/4R4/9/9/9/9/3K5 b", 0x47, 0x46, false},
      {"away from a Rook along its rank", "9/R3k4/9/9/9/9/9/9/9/3K5 b", 0x47, 0x48, true},
      {"away from an adjacent Cannon", "9/4k4/4C4/9/9/9/9/9/9/3K5 b", 0x47, 0x37, false},
      {"away from a Cannon over one piece", "9/4k4/4p4/4C4/9/9/9/9/9/3K5 b", 0x47, 0x37, true},
      {"onto a Cannon's line over a piece", "9/3k5/9/9/4p4/9/9/4C4/9/5K3 b", 0x46, 0x47, true},
      {"taking an undefended Rook", "9/4k4/4R4/9/9/9/9/9/9/3K5 b", 0x47, 0x57, false},
      {"taking a Rook defended by a Rook", "9/4k4/4R4/9/4R4/9/9/9/9/3K5 b", 0x47, 0x57, true},
      {"taking a Rook with a Cannon behind it", "9/4k4/4R4/9/4C4/9/9/9/9/3K5 b", 0x47, 0x57, false},
      {"beside a Pawn across the river", "9/4k4/2P6/9/9/9/9/9/9/3K5 b", 0x47, 0x56, true},
      {"in front of a Pawn", "9/4k4/9/3P5/9/9/9/9/9/3K5 b", 0x47, 0x56, true},
      {"onto a Knight's target", "4k4/9/2N6/9/9/9/9/9/9/3K5 b", 0x37, 0x47, true},
      {"onto a Knight's target, leg blocked", "4k4/9/2Np5/9/9/9/9/9/9/3K5 b", 0x37, 0x47, false},
  };
  for (const KingStepCase& c : cases) {
    ASSERT_TRUE(LoadFen(pos, c.fen)) << c.what;
    EXPECT_EQ(KingTargetAttacked(pos, Red, c.from, c.to), c.attacked) << c.what;
  }
}

// True needs a piece on the second square and nothing between the two, so an empty neighbour such
// as e1 gives false.
TEST_F(AttacksTest, FirstOnRankAndFile) {
  ASSERT_TRUE(LoadFen(pos, "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w"));
  EXPECT_TRUE(FirstOnFile(pos, 0xC7, 0x97));   // King e0, Pawn e3
  EXPECT_FALSE(FirstOnFile(pos, 0xC7, 0x67));  // Pawn e6 behind Pawn e3
  EXPECT_FALSE(FirstOnFile(pos, 0xC7, 0xB7));  // e1 is empty
  EXPECT_FALSE(FirstOnFile(pos, 0xC7, 0x37));  // the Kings do not see each other
  EXPECT_FALSE(FirstOnFile(pos, 0xC3, 0xC4));  // not on one file
  EXPECT_TRUE(FirstOnRank(pos, 0xC3, 0xC4));   // Rook a0, Knight b0
  EXPECT_FALSE(FirstOnRank(pos, 0xC3, 0xC5));
  EXPECT_FALSE(FirstOnRank(pos, 0xC3, 0xB3));  // not on one rank

  // With the file emptied the two Kings do see each other, and the answer is the same from either
  // end.
  ClearPosition(pos);
  AddPiece(pos, 0xC7, KingSlot(Red));
  AddPiece(pos, 0x37, KingSlot(Black));
  EXPECT_TRUE(FirstOnFile(pos, 0xC7, 0x37));
  EXPECT_TRUE(FirstOnFile(pos, 0x37, 0xC7));
}

}  // namespace
