/*
 * Checks the lookup tables, the random generator and the Zobrist keys against values worked out by
 * hand and against rules that hold across whole tables. Slide entries are looked up by line
 * position and occupancy, step lists by square. The tables and keys are global and built once for
 * the suite, so a test that changes them has to restore them before it ends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/tables.h"
#include "board/zobrist.h"
#include "position_checks.h"

namespace {

class TablesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitTestTables(); }
};

// Reads up to the 0 that ends a step list; 0 can mark the end because square 0 is off the board.
std::vector<int> ListOf(const std::uint8_t* list) {
  std::vector<int> targets;
  while (*list) targets.push_back(*list++);
  return targets;
}

// Bit n of the occupancy and of the masks is line position n. Rank entries hold file numbers and
// file entries hold rank times 16, and a direction with no such square repeats the piece's own.
// From file a with c and f occupied, the high side reads 4 (last empty), 5 (first piece) and 8
// (second), while the low side stays 3.
struct SlideCase {
  const char* name;
  bool rankTable;
  int position;  // line position: file - 3 or rank - 3
  unsigned occupancy;
  SlideSquares squares;
  SlideMasks masks;
};

const SlideCase SlideCases[] = {
    {"rank, own file a, files c and f occupied", true, 0, 0b000100100, {4, 3, 5, 3, 8, 3}, {0b10, 0b100, 0b100000, 0}},
    {"empty rank from file e", true, 4, 0, {11, 3, 7, 7, 7, 7}, {0x1EF, 0, 0, 0}},
    {"full rank from file e", true, 4, 0x1FF, {7, 7, 8, 6, 9, 5}, {0, 0b000101000, 0b001000100, 0b010000010}},
    {"file, own rank 12, rank 11 occupied", false, 9, 1u << 8, {0xC0, 0xC0, 0xC0, 0xB0, 0xC0, 0xC0}, {0, 1u << 8, 0, 0}},
    {"file, own rank 3, ranks 5, 6, 9, 12 occupied", false, 0, 0b1001001100, {0x40, 0x30, 0x50, 0x30, 0x60, 0x30},
     {0b10, 0b100, 0b1000, 0b1000000}},
};

TEST_F(TablesTest, SlideEntriesNameTheEmptyRunAndTheBlockers) {
  for (const SlideCase& c : SlideCases) {
    SCOPED_TRACE(c.name);
    // A rank has nine squares and so 512 occupancies, a file ten and so 1024. The full rank seen
    // from file e is entry 4 * 512 + 511 = 2559.
    const int index = c.rankTable ? c.position * 512 + static_cast<int>(c.occupancy)
                                  : c.position * 1024 + static_cast<int>(c.occupancy);
    const SlideSquares& squares = c.rankTable ? RankSquares[index] : FileSquares[index];
    const SlideMasks& masks = c.rankTable ? RankMasks[index] : FileMasks[index];
    EXPECT_EQ(squares.farEmptyHigh, c.squares.farEmptyHigh);
    EXPECT_EQ(squares.farEmptyLow, c.squares.farEmptyLow);
    EXPECT_EQ(squares.firstHigh, c.squares.firstHigh);
    EXPECT_EQ(squares.firstLow, c.squares.firstLow);
    EXPECT_EQ(squares.secondHigh, c.squares.secondHigh);
    EXPECT_EQ(squares.secondLow, c.squares.secondLow);
    EXPECT_EQ(masks.emptyMask, c.masks.emptyMask);
    EXPECT_EQ(masks.firstMask, c.masks.firstMask);
    EXPECT_EQ(masks.secondMask, c.masks.secondMask);
    EXPECT_EQ(masks.thirdMask, c.masks.thirdMask);
  }
}

// Callers may leave the moving piece's own bit in the mask or not.
TEST_F(TablesTest, SlideEntryIgnoresTheOwnSquaresBit) {
  const auto same = [](const SlideSquares& a, const SlideSquares& b, const SlideMasks& m, const SlideMasks& n) {
    return a.farEmptyHigh == b.farEmptyHigh && a.farEmptyLow == b.farEmptyLow && a.firstHigh == b.firstHigh &&
           a.firstLow == b.firstLow && a.secondHigh == b.secondHigh && a.secondLow == b.secondLow &&
           m.emptyMask == n.emptyMask && m.firstMask == n.firstMask && m.secondMask == n.secondMask &&
           m.thirdMask == n.thirdMask;
  };
  for (int i = 0; i < 9; ++i)
    for (int o = 0; o < 512; ++o) {
      // The two indexes differ only in the piece's own bit: for i = 2 and o = 0 they are 1024 and
      // 1028.
      const int a = i * 512 + (o & ~(1 << i)), b = i * 512 + (o | (1 << i));
      ASSERT_TRUE(same(RankSquares[a], RankSquares[b], RankMasks[a], RankMasks[b])) << i << ' ' << o;
    }
  for (int i = 0; i < 10; ++i)
    for (int o = 0; o < 1024; ++o) {
      const int a = i * 1024 + (o & ~(1 << i)), b = i * 1024 + (o | (1 << i));
      ASSERT_TRUE(same(FileSquares[a], FileSquares[b], FileMasks[a], FileMasks[b])) << i << ' ' << o;
    }
}

struct StepCase {
  const char* name;
  const std::uint8_t* list;
  std::vector<int> targets;
};

// The vectors are compared in order, so a reordered list fails even with the same targets. A black
// Pawn on 0x87 lists its forward step 0x97 before the sideways 0x86 and 0x88.
TEST_F(TablesTest, StepListsFollowTheOffsetOrder) {
  const StepCase cases[] = {
      {"Knight in a corner", KnightMoves[0x33], {0x45, 0x54}},
      {"Knight in the centre", KnightMoves[0x77], {0x56, 0x58, 0x65, 0x69, 0x85, 0x89, 0x96, 0x98}},
      {"Bishop on red's river bank", BishopMoves[0x87], {0xA5, 0xA9}},
      {"Bishop on its home point", BishopMoves[0xC5], {0xA3, 0xA7}},
      {"red Pawn across the river", PawnMoves[Red][0x77], {0x67, 0x76, 0x78}},
      {"red Pawn across the river on a side file", PawnMoves[Red][0x73], {0x63, 0x74}},
      {"red Pawn on black's back rank", PawnMoves[Red][0x37], {0x36, 0x38}},
      {"red Pawn on its own half", PawnMoves[Red][0x97], {0x87}},
      {"black Pawn across the river", PawnMoves[Black][0x87], {0x97, 0x86, 0x88}},
      {"black Pawn on its own half", PawnMoves[Black][0x63], {0x73}},
      {"King in the palace centre", KingMoves[0xB7], {0xA7, 0xB6, 0xB8, 0xC7}},
      {"King in a palace corner", KingMoves[0xC6], {0xB6, 0xC7}},
      {"King outside the palace", KingMoves[0x95], {}},
      {"Advisor in the palace centre", AdvisorMoves[0x47], {0x36, 0x38, 0x56, 0x58}},
      {"Advisor in a palace corner", AdvisorMoves[0xC6], {0xB7}},
      {"Advisor in the middle of a palace edge", AdvisorMoves[0xB6], {0xA7, 0xC7}},
      {"off the board", KnightMoves[0x22], {}},
  };
  for (const StepCase& c : cases) EXPECT_EQ(ListOf(c.list), c.targets) << c.name;
}

TEST_F(TablesTest, KnightLegsLieBesideTheKnightTowardTheLongStep) {
  for (int sq = 0; sq < 256; ++sq)
    for (int n = 0; KnightMoves[sq][n]; ++n) {
      // The leg must be one straight step from the Knight and one diagonal step from the target.
      // For 0x77 to 0x56 that is 0x67, as 0x56 - 0x67 = -17; the other neighbour, 0x76, leaves
      // -32, which is no single step.
      const int target = KnightMoves[sq][n], leg = KnightLegs[sq][n];
      EXPECT_EQ(StepKind(leg - sq), 1) << sq << ' ' << target;
      EXPECT_EQ(StepKind(target - leg), 2) << sq << ' ' << target;
    }
}

TEST_F(TablesTest, GeometryTables) {
  int onBoard = 0, inPalace = 0;
  for (int sq = 0; sq < 256; ++sq) {
    // Summing counts squares only while the entries are exactly 0 or 1: ten ranks of nine files,
    // and two palaces of nine squares.
    onBoard += OnBoard[sq];
    inPalace += InPalace[sq];
  }
  EXPECT_EQ(onBoard, 90);
  EXPECT_EQ(inPalace, 18);
  EXPECT_TRUE(OnBoard[0x33] && OnBoard[0xCB] && !OnBoard[0x32] && !OnBoard[0xD3] && !OnBoard[0x3C]);
  EXPECT_TRUE(InPalace[0x36] && InPalace[0x58] && InPalace[0xA6] && !InPalace[0x68] && !InPalace[0xB5]);

  const int kinds[][2] = {{-16, 1}, {1, 1}, {-17, 2}, {15, 2}, {-34, 3}, {30, 3}, {0, 0}, {2, 0}, {32, 0}, {33, 0}};
  for (const auto& [d, kind] : kinds) EXPECT_EQ(StepKind(d), kind) << d;
  // The leg follows the longer part of the jump: 14 is one rank up and two files back, so the leg
  // is -1. Differences that are no Knight jump give 0.
  const int legs[][2] = {{-33, -16}, {-31, -16}, {-18, -1}, {-14, 1}, {14, -1}, {18, 1}, {31, 16}, {33, 16}, {17, 0}, {0, 0}};
  for (const auto& [d, leg] : legs) EXPECT_EQ(KnightLegOffset(d), leg) << d;
}

TEST_F(TablesTest, PieceWeightsBySlot) {
  EXPECT_EQ(PieceWeight[0], 0);
  EXPECT_EQ(PieceWeight[KingSlot(Red)], 4);
  EXPECT_EQ(PieceWeight[KingSlot(Black)], 4);
  EXPECT_EQ(PieceWeight[SlotOf(Red, Rook, 2)], 3);
  EXPECT_EQ(PieceWeight[SlotOf(Black, Cannon, 1)], 2);
  EXPECT_EQ(PieceWeight[SlotOf(Red, Knight, 1)], 2);
  EXPECT_EQ(PieceWeight[SlotOf(Black, Advisor, 2)], 1);
  EXPECT_EQ(PieceWeight[SlotOf(Red, Bishop, 1)], 1);
  EXPECT_EQ(PieceWeight[SlotOf(Black, Pawn, 5)], 1);
  // A side has two Rooks, so a third Rook slot weighs nothing, like slot 0.
  EXPECT_EQ(PieceWeight[SlotOf(Red, Rook, 3)], 0);
}

// The exact outputs matter because the keys are drawn from this generator: a change here changes
// the keys for a given seed.
TEST_F(TablesTest, RandomGeneratorGivesFifteenBitOutputs) {
  SeedRandom(1);
  EXPECT_EQ(Random15(), 41);
  EXPECT_EQ(Random15(), 18467);
  EXPECT_EQ(Random15(), 6334);
}

TEST_F(TablesTest, KeysAreFiveOutputsEachSideKeyFirst) {
  InitZobristKeys(1);
  // This has to stay an EXPECT: a failing ASSERT would return at once and leave the seed 1 keys in
  // place for later tests. InitTestTables would not rebuild them, as it runs its set-up only once.
  EXPECT_EQ(zobristSide, (ZobristKey{0xB3C24AE1u, 0x9904662Fu}));
  InitZobristKeys(TestZobristSeed);  // back to the keys the other tests use
}

TEST_F(TablesTest, ClearedPositionCarriesTheEmptySquareKeys) {
  static Position pos;
  ClearPosition(pos);
  ZobristKey expected{};
  for (int rank = 3; rank <= 12; ++rank)
    for (int file = 3; file <= 11; ++file) expected ^= zobristPiece[MakeSquare(rank, file)];
  EXPECT_EQ(pos.zobristKey, expected);
  // Without this check, keys that were never filled in would pass the comparison above, zero
  // against zero.
  EXPECT_NE(pos.zobristKey, ZobristKey{});
  // Switching XORs the same side key in and out, so two switches must restore both the key and the
  // side to move.
  SwitchSide(pos);
  EXPECT_EQ(pos.sideToMove, static_cast<std::uint32_t>(Black));
  SwitchSide(pos);
  EXPECT_EQ(pos.zobristKey, expected);
  EXPECT_EQ(pos.sideToMove, static_cast<std::uint32_t>(Red));
}

}  // namespace
