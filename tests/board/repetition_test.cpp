#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <vector>

#include "board/makemove.h"
#include "board/repetition.h"
#include "position_checks.h"
#include "random_moves.h"

namespace {

constexpr const char* StartFen = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";
// Red's Rook checks the black King from the e- and d-files in turn.
constexpr const char* RookChecksFen = "3k5/9/9/9/4R4/9/9/9/9/5K3 w";

class RepetitionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitTestTables(); }
  void Play(std::initializer_list<const char*> moves) {
    for (const char* text : moves) {
      if (text == nullptr) {
        MakeNullMove(pos, undo[ply++]);
      } else {
        MakeMove(pos, TextToMove(text), undo[ply++]);
      }
    }
  }
  Position pos;
  UndoRecord undo[16];
  int ply = 0;
};

TEST_F(RepetitionTest, RooksSteppingOutAndBackRepeatTheStart) {
  ASSERT_TRUE(LoadFen(pos, StartFen));
  Play({"a0a1", "a9a8", "a1a0"});
  EXPECT_EQ(RepetitionFlags(pos, 1), 0u);
  Play({"a8a9"});
  EXPECT_EQ(RepetitionFlags(pos, 1), RepetitionFound);
  EXPECT_EQ(RepetitionScore(RepetitionFlags(pos, 1)), 0);
}

TEST_F(RepetitionTest, NullMoveEndsTheWalk) {
  ASSERT_TRUE(LoadFen(pos, StartFen));
  Play({"a0a1", nullptr, "a1a0", nullptr});
  EXPECT_EQ(RepetitionFlags(pos, 1), 0u);
}

TEST_F(RepetitionTest, CaptureBeforeTheCycleDoesNotHideIt) {
  ASSERT_TRUE(LoadFen(pos, "3k5/9/9/9/9/9/9/9/p8/R4K3 w"));
  Play({"a0a1", "d9e9", "a1a0", "e9d9", "a0a2", "d9e9", "a2a0", "e9d9"});
  EXPECT_EQ(RepetitionFlags(pos, 1), RepetitionFound);
}

// The same position, although the two Rooks now stand on each other's squares.
TEST_F(RepetitionTest, PiecesOfAKindTradingPlacesRepeatThePosition) {
  ASSERT_TRUE(LoadFen(pos, "3k5/9/9/9/9/9/9/9/9/RR3K3 w"));
  Play({"a0a1", "d9e9", "b0a0", "e9d9", "a1b1", "d9e9", "b1b0"});
  EXPECT_EQ(RepetitionFlags(pos, 1), 0u);
  Play({"e9d9"});
  EXPECT_EQ(RepetitionFlags(pos, 1), RepetitionFound);
}

TEST_F(RepetitionTest, PerpetualCheckLosesForTheChecker) {
  ASSERT_TRUE(LoadFen(pos, RookChecksFen));
  Play({"e5d5", "d9e9", "d5e5", "e9d9"});  // closes with black's move: red to move
  EXPECT_EQ(RepetitionFlags(pos, 1), RepetitionFound | SideToMoveChecked);
  EXPECT_EQ(RepetitionScore(RepetitionFlags(pos, 1)), -3001);
}

TEST_F(RepetitionTest, PerpetualCheckWinsForTheCheckedSide) {
  ASSERT_TRUE(LoadFen(pos, "3k5/9/9/9/3R5/9/9/9/9/5K3 b"));
  Play({"d9e9", "d5e5", "e9d9", "e5d5"});  // closes with red's check: black to move
  EXPECT_EQ(RepetitionFlags(pos, 1), RepetitionFound | OtherSideChecked);
  EXPECT_EQ(RepetitionScore(RepetitionFlags(pos, 1)), 3001);
}

TEST_F(RepetitionTest, ScoreWhenBothSidesChecked) {
  EXPECT_EQ(RepetitionScore(RepetitionFound | SideToMoveChecked | OtherSideChecked), -3001);
  EXPECT_EQ(RepetitionScore(0), 0);
}

TEST_F(RepetitionTest, ForbiddenMoveClosesTheMoversPerpetualCheck) {
  ASSERT_TRUE(LoadFen(pos, "3k5/9/9/9/3R5/9/9/9/9/5K3 b"));
  Play({"d9e9", "d5e5", "e9d9"});
  Position before;
  CopyPosition(before, pos);
  EXPECT_TRUE(LeadsToForbiddenRepetition(TextToMove("e5d5"), pos));
  EXPECT_TRUE(SamePosition(before, pos));
  EXPECT_FALSE(LeadsToForbiddenRepetition(TextToMove("e5e4"), pos));

  ASSERT_TRUE(LoadFen(pos, RookChecksFen));
  ply = 0;
  Play({"e5d5", "d9e9", "d5e5"});
  EXPECT_FALSE(LeadsToForbiddenRepetition(TextToMove("e9d9"), pos));  // black never checked

  ASSERT_TRUE(LoadFen(pos, StartFen));
  ply = 0;
  Play({"a0a1", "a9a8", "a1a0"});
  EXPECT_FALSE(LeadsToForbiddenRepetition(TextToMove("a8a9"), pos));  // a draw, not forbidden
}

// The flags a brute-force search over the keys of the earlier positions gives:
// the nearest earlier position with the same side to move and the same key,
// with no capture or pass in between.
std::uint32_t FlagsByKeys(const Position& pos, const std::vector<ZobristKey>& keys) {
  bool checkerSelf = true, checkerOther = true;
  const int count = static_cast<int>(pos.historyCount);
  for (int j = count - 1; j >= 0; --j) {
    const HistoryEntry& entry = pos.moveHistory[j];
    if (entry.move == NullMove || entry.captured) return 0;
    const bool byOther = (count - 1 - j) % 2 == 0;
    if (!entry.givesCheck) (byOther ? checkerOther : checkerSelf) = false;
    if (!byOther && keys[j] == pos.zobristKey)
      return RepetitionFound | (checkerSelf ? SideToMoveChecked : 0u) | (checkerOther ? OtherSideChecked : 0u);
  }
  return 0;
}

// Random games in small positions, where pieces wander back often, and in
// which repetitions, checks, captures and bucket collisions all occur.
TEST_F(RepetitionTest, WalkAgreesWithTheKeysOfEarlierPositions) {
  const char* fens[] = {
      "3ak4/4a4/9/9/9/9/9/9/4A4/3AK4 w",
      "3ak4/4a4/9/9/9/9/9/2N6/4A4/3AK4 w",
      "4k4/9/4b4/9/9/9/9/9/4R4/3K5 b",
  };
  std::mt19937 random(777);
  int repetitions = 0, collisions = 0;
  for (const char* fen : fens) {
    for (int game = 0; game < 40; ++game) {
      ASSERT_TRUE(LoadFen(pos, fen));
      std::vector<ZobristKey> keys;
      for (int step = 0; step < 80; ++step) {
        const std::vector<Move> moves = LegalMovesForTests(pos);
        if (moves.empty()) break;
        keys.push_back(pos.zobristKey);
        UndoRecord unused;
        MakeMove(pos, moves[random() % moves.size()], unused);
        const std::uint32_t expected = FlagsByKeys(pos, keys);
        ASSERT_EQ(RepetitionFlags(pos, 1), expected) << fen << " game " << game << " step " << step;
        repetitions += expected != 0;
        collisions += expected == 0 && pos.firstSeen[RepetitionBucket(pos.zobristKey)] != NotSeen;
      }
    }
  }
  EXPECT_GT(repetitions, 0);
  EXPECT_GT(collisions, 0);  // a bucket shared with a different position: the walk ran and found nothing
}

}  // namespace
