/*
 * Pins down the square, slot and move encodings with literal values, then tests mirroring and
 * copying on whole positions. The whole-position tests load a FEN, change or copy the position,
 * and leave the comparison to SamePosition and ConsistentWithBoard.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/makemove.h"
#include "position_checks.h"

namespace {

constexpr const char* StartFen = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";

class PositionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitTestTables(); }
  Position pos;
};

TEST_F(PositionTest, AddPieceFilesTheKing) {
  ClearPosition(pos);
  AddPiece(pos, 0xC7, KingSlot(Red));
  EXPECT_EQ(KingSlot(Red), 44);
  EXPECT_EQ(pos.board[0xC7], 44);
  EXPECT_EQ(pos.slotSquare[44], 0xC7);
  // The high hex digit of a square is its row and the low one its column: 0xC7 is row 12, column
  // 7, so the row's mask has bit 7 set and the column's mask bit 12.
  EXPECT_EQ(pos.rankMask[12], 1u << 7);
  EXPECT_EQ(pos.fileMask[7], 1u << 12);
  EXPECT_EQ(pos.classCountBySide[Red][1], 1u);  // until CountKingsInClassTwo
}

// The corners and the squares either side of the river, where an off-by-one
// in the square arithmetic would show.
TEST(SquareArithmetic, EdgesOfTheBoard) {
  // A square and its mirror add up to 0xFE, a half turn of the board. The fronts may lie off the
  // board, as 0x23 does for a9, so the arithmetic must work there too.
  const struct {
    int square, mirror, redFront, blackFront;
  } cases[] = {
      {0xC3, 0x3B, 0xB3, 0xD3},  // a0, red's corner
      {0xCB, 0x33, 0xBB, 0xDB},  // i0
      {0x33, 0xCB, 0x23, 0x43},  // a9, black's corner
      {0x3B, 0xC3, 0x2B, 0x4B},  // i9
      {0x87, 0x77, 0x77, 0x97},  // e4, red's side of the river
      {0x78, 0x86, 0x68, 0x88},  // f5, black's side of the river
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MirrorSquare(c.square), c.mirror) << c.square;
    EXPECT_EQ(FrontOf(c.square, Red), c.redFront) << c.square;
    EXPECT_EQ(FrontOf(c.square, Black), c.blackFront) << c.square;
    EXPECT_EQ(BehindOf(c.redFront, Red), c.square) << c.square;
    EXPECT_EQ(BehindOf(c.blackFront, Black), c.square) << c.square;
  }
  EXPECT_EQ(SwapColour(SlotOf(Red, Knight, 2)), SlotOf(Black, Knight, 2));
  EXPECT_EQ(SwapColour(PieceCode(Black, Pawn)), PieceCode(Red, Pawn));
}

TEST_F(PositionTest, MoveText) {
  const struct {
    int from, to;
    // Files a to i are columns 3 to 11 and rank r is row 12 - r, so h2 is row 10, column 10: 0xAA.
    const char* text;
  } cases[] = {{0xAA, 0xA7, "h2e2"}, {0xC3, 0x3B, "a0i9"}, {0x3B, 0xC3, "i9a0"}, {0x77, 0x87, "e5e4"}};
  for (const auto& c : cases) {
    char text[5];
    MoveToText(CreateMove(c.from, c.to), text);
    EXPECT_STREQ(text, c.text);
    EXPECT_EQ(TextToMove(c.text), CreateMove(c.from, c.to)) << c.text;
  }
  // Mirroring a move flips the ranks and keeps the files, unlike MirrorSquare, which would take h2
  // to b7.
  EXPECT_EQ(MirrorMove(TextToMove("h2e2")), TextToMove("h7e7"));
  Move move = TextToMove("a0i9");
  MirrorMoveInPlace(move);
  EXPECT_EQ(move, TextToMove("a9i0"));
}

TEST_F(PositionTest, MirrorOfTheStartIsTheStartWithBlackToMove) {
  ASSERT_TRUE(LoadFen(pos, StartFen));
  Position expected;
  ASSERT_TRUE(LoadFen(expected, "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR b"));
  MirrorPosition(pos);
  EXPECT_TRUE(SamePosition(expected, pos));
}

TEST_F(PositionTest, MirrorTwiceRestoresThePosition) {
  ASSERT_TRUE(LoadFen(pos, "r1ba1abr1/4k4/1cn3nc1/p1p1p3p/6p2/2P6/P3P1P1P/1C2C1N2/9/RNBAKAB1R b"));
  Position original;
  CopyPosition(original, pos);
  MirrorPosition(pos);
  EXPECT_TRUE(ConsistentWithBoard(pos));
  EXPECT_EQ(pos.sideToMove, static_cast<std::uint32_t>(Red));
  EXPECT_EQ(pos.board[0xB7], KingSlot(Red));  // the black King on e8 becomes the red King on e1
  MirrorPosition(pos);
  EXPECT_TRUE(SamePosition(original, pos));
}

TEST_F(PositionTest, CopyTakesTheHistoryInUse) {
  ASSERT_TRUE(LoadFen(pos, StartFen));
  UndoRecord undo[2];
  MakeMove(pos, TextToMove("h2e2"), undo[0]);
  MakeMove(pos, TextToMove("h9g7"), undo[1]);
  Position copy;
  // Marks the first entry past the two moves played, so that a copy of the whole array would show.
  copy.moveHistory[2] = HistoryEntry{NoMove, 7, 7};
  CopyPosition(copy, pos);
  EXPECT_TRUE(SamePosition(pos, copy));
  EXPECT_EQ(copy.moveHistory[1].move, TextToMove("h9g7"));
  EXPECT_EQ(copy.moveHistory[2].captured, 7);  // beyond the entries in use: not copied
}

}  // namespace
