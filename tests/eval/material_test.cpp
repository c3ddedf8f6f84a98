#include "eval/material.h"

#include <gtest/gtest.h>

#include "board/makemove.h"
#include "eval/psqt.h"
#include "position_checks.h"

namespace {

constexpr const char* StartFen = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";

class MaterialTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitTestTables(); }

  // Moves the sums as the search does, then makes the move.
  void Play(const char* text, MaterialUndo& materialUndo, UndoRecord& undo) {
    const Move move = TextToMove(text);
    MoveMaterial(sums, pos, move, materialUndo);
    MakeMove(pos, move, undo);
  }

  Position pos;
  MaterialSums sums{};
};

TEST_F(MaterialTest, SumsOfAPositionAreValuesPlusBonuses) {
  ASSERT_TRUE(LoadFen(pos, StartFen));
  sums = MaterialSumsOf(pos);
  EXPECT_EQ(sums.bySide[Red], 928);
  EXPECT_EQ(sums.bySide[Black], 928);
  EXPECT_EQ(PlacementBonus(Rook, Black, 0x33), -6);  // black's corner reads red's i0
  EXPECT_EQ(PlacementBonus(Rook, Red, 0xCB), -6);
  EXPECT_EQ(PlacementBonus(Pawn, Red, 0x87), 7);
  EXPECT_EQ(PlacementBonus(Pawn, Black, 0x77), 7);
  EXPECT_EQ(PlacementBonus(Pawn, Red, 0x37), 4);     // black's back rank, centre
  EXPECT_EQ(PlacementBonus(Knight, Red, 0xB7), -10);

  ClearPosition(pos);
  AddPiece(pos, 0xC7, KingSlot(Red));
  EXPECT_EQ(MaterialSumsOf(pos).bySide[Red], 15);  // the King's bonus on e0
}

// Every plane reads the same on both wings, so the half-turn for black
// equals a plain flip of the ranks; and black's planes are red's half-turned.
TEST_F(MaterialTest, PiecePlanesAreSymmetricBetweenTheWingsAndTheSides) {
  for (int type = 0; type < 8; ++type) {
    for (int rank = 3; rank <= 12; ++rank) {
      for (int file = 3; file <= 11; ++file) {
        const int square = MakeSquare(rank, file);
        EXPECT_EQ(PlacementBonus(type, Red, square), PlacementBonus(type, Red, MakeSquare(rank, 14 - file)))
            << type << ' ' << rank << ' ' << file;
        EXPECT_EQ(PlacementBonus(type, Black, square), PlacementBonus(type, Red, MirrorSquare(square)))
            << type << ' ' << rank << ' ' << file;
      }
    }
  }
}

TEST_F(MaterialTest, CaptureTakesThePiecesValueAndBonus) {
  ASSERT_TRUE(LoadFen(pos, "3k5/4r4/9/9/9/9/9/9/9/4RK3 w"));
  sums = MaterialSumsOf(pos);
  const MaterialSums before = sums;
  MaterialUndo materialUndo;
  UndoRecord undo;
  Play("e0e8", materialUndo, undo);
  EXPECT_EQ(sums.bySide[Black], before.bySide[Black] - PieceValue[Rook] - PlacementBonus(Rook, Black, 0x47));
  EXPECT_EQ(sums.bySide[Black], before.bySide[Black] - 200);
  EXPECT_EQ(sums.bySide[Red], before.bySide[Red] + 33);  // Rook from row 0 to row 8 on file e
  UnmoveMaterial(sums, materialUndo);
  EXPECT_EQ(sums.bySide[Red], before.bySide[Red]);
  EXPECT_EQ(sums.bySide[Black], before.bySide[Black]);
}

TEST_F(MaterialTest, PawnCrossingTheRiverGainsItsBonus) {
  ASSERT_TRUE(LoadFen(pos, "3k5/9/9/9/9/4P4/9/9/9/4K4 w"));
  sums = MaterialSumsOf(pos);
  const int sum = sums.bySide[Red];
  MaterialUndo materialUndo;
  UndoRecord undo;
  Play("e4e5", materialUndo, undo);
  EXPECT_EQ(sums.bySide[Red], sum + 33);
}

}  // namespace
