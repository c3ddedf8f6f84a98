/*
 * Checks that making a move updates every derived field and that taking it back restores the
 * position exactly. A long random walk compares the position with independent recounts and with
 * saved copies, and small fixed positions then pin down single fields: the quiet-ply count, the
 * piece counts, the check flag and the history. Take-backs run in reverse order of the moves, each
 * with the UndoRecord its own move filled.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "board/attacks.h"
#include "board/makemove.h"
#include "position_checks.h"
#include "random_moves.h"

namespace {

constexpr const char* StartFen = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";

class MakeMoveTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitTestTables(); }
  Position pos;
  Position before;
};

// firstSeen as it must be: for each bucket, the first history index whose
// move was made from a position of that bucket.
void ExpectFirstSeenMatches(const Position& pos, const std::vector<ZobristKey>& keysBefore,
                            const std::vector<Move>& moves) {
  // Built from nothing on each call, so it also catches an entry that a take-back failed to clear.
  std::vector<std::uint16_t> expected(RepetitionBuckets, NotSeen);
  for (std::size_t i = 0; i < keysBefore.size(); ++i) {
    std::uint16_t& seen = expected[RepetitionBucket(keysBefore[i])];
    // Null moves keep their history index but are not entered. Different keys can share a bucket,
    // where the lowest index wins.
    if (moves[i] != NullMove && seen == NotSeen) seen = static_cast<std::uint16_t>(i);
  }
  for (int b = 0; b < RepetitionBuckets; ++b) ASSERT_EQ(pos.firstSeen[b], expected[b]) << "bucket " << b;
}

// Random games of moves, null moves and take-backs. After every step the
// position agrees with a fresh count of its board; after every take-back it
// equals, field by field, the position before the move.
TEST_F(MakeMoveTest, RandomWalkRestoresEveryField) {
  // A fixed seed, so a failure comes back at the same game and step.
  std::mt19937 random(12345);
  // One move on the stack, with what is needed to undo it and a full copy of the position to
  // compare the result with.
  struct Ply {
    Move move;
    UndoRecord undo;
    std::unique_ptr<Position> before;
  };
  for (int game = 0; game < 60; ++game) {
    ASSERT_TRUE(LoadFen(pos, StartFen));
    std::vector<Ply> line;
    std::vector<ZobristKey> keysBefore;
    std::vector<Move> moves;
    for (int step = 0; step < 160; ++step) {
      // About one step in four takes back a move. `line`, `keysBefore` and `moves` grow and shrink
      // together, so that index i means the same ply in all three and in the position's history.
      if (!line.empty() && random() % 4 == 0) {
        Ply& last = line.back();
        if (last.move == NullMove)
          UnmakeNullMove(pos, last.undo);
        else
          UnmakeMove(pos, last.move, last.undo);
        ASSERT_TRUE(SamePosition(*last.before, pos)) << "game " << game << " step " << step;
        line.pop_back();
        keysBefore.pop_back();
        moves.pop_back();
        continue;
      }
      const std::vector<Move> legal = LegalMovesForTests(pos);
      if (legal.empty()) break;
      Ply ply{legal[random() % legal.size()], {}, std::make_unique<Position>()};
      // A null move is allowed only when the opponent does not attack the mover's King, since
      // passing in check would leave the King to be taken.
      if (random() % 10 == 0 && !IsAttacked(pos, Opponent(static_cast<int>(pos.sideToMove)))) ply.move = NullMove;
      // The copy and the key must be taken before the move is made.
      CopyPosition(*ply.before, pos);
      keysBefore.push_back(pos.zobristKey);
      moves.push_back(ply.move);
      const int mover = static_cast<int>(pos.sideToMove);
      // Read before the move overwrites the target square; for a null move the value goes unused.
      const int captured = pos.board[ToSquare(ply.move)];
      if (ply.move == NullMove)
        MakeNullMove(pos, ply.undo);
      else
        MakeMove(pos, ply.move, ply.undo);

      SCOPED_TRACE(::testing::Message() << "game " << game << " step " << step);
      ASSERT_TRUE(ConsistentWithBoard(pos));
      const HistoryEntry& entry = pos.moveHistory[pos.historyCount - 1];
      // The new ply is pushed on `line` only after the checks, hence the + 1.
      ASSERT_EQ(pos.historyCount, line.size() + 1);
      ASSERT_EQ(entry.move, ply.move);
      if (ply.move == NullMove) {
        ASSERT_EQ(entry.captured, 0);
        ASSERT_EQ(entry.givesCheck, 0);
        ASSERT_EQ(pos.quietPlyCount, 0u);
      } else {
        ASSERT_EQ(entry.captured, captured);
        // `mover` was saved before the move, as the side to move has changed by now; the flag must
        // agree with a full attack test on the new position.
        ASSERT_EQ(entry.givesCheck, IsAttacked(pos, mover) ? 1 : 0);
        // A capture restarts the count and any other move adds one to the count before it.
        ASSERT_EQ(pos.quietPlyCount, captured ? 0u : ply.before->quietPlyCount + 1);
      }
      // An ASSERT inside a helper only returns from the helper; this wrapper ends the test as
      // well.
      ASSERT_NO_FATAL_FAILURE(ExpectFirstSeenMatches(pos, keysBefore, moves));
      line.push_back(std::move(ply));
    }
    // Unwinds whatever is left to the start position, so that deep take-backs are tested too.
    while (!line.empty()) {
      Ply& last = line.back();
      if (last.move == NullMove)
        UnmakeNullMove(pos, last.undo);
      else
        UnmakeMove(pos, last.move, last.undo);
      ASSERT_TRUE(SamePosition(*last.before, pos)) << "game " << game << " unwinding";
      line.pop_back();
    }
  }
}

TEST_F(MakeMoveTest, MoveAndTakeBackLeaveThePositionUnchanged) {
  ASSERT_TRUE(LoadFen(pos, StartFen));
  CopyPosition(before, pos);
  UndoRecord undo;
  MakeMove(pos, TextToMove("h2e2"), undo);
  EXPECT_EQ(pos.historyCount, 1u);
  // The move records the position it was made from, not the one it leads to.
  EXPECT_NE(pos.firstSeen[RepetitionBucket(before.zobristKey)], NotSeen);
  UnmakeMove(pos, TextToMove("h2e2"), undo);
  EXPECT_TRUE(SamePosition(before, pos));
}

// Each ply has its own record, because a reset to 0 loses the old count: after the null move, and
// again after the capture on e0, only the saved value can bring back the 1.
TEST_F(MakeMoveTest, QuietPlyCount) {
  ASSERT_TRUE(LoadFen(pos, "3k5/4r4/9/9/9/9/9/9/9/4RK3 w"));
  UndoRecord quiet, capture, null;
  MakeMove(pos, TextToMove("f0f1"), quiet);
  EXPECT_EQ(pos.quietPlyCount, 1u);
  MakeNullMove(pos, null);
  EXPECT_EQ(pos.quietPlyCount, 0u);
  UnmakeNullMove(pos, null);
  EXPECT_EQ(pos.quietPlyCount, 1u);
  MakeMove(pos, TextToMove("e8e0"), capture);
  EXPECT_EQ(pos.quietPlyCount, 0u);
  UnmakeMove(pos, TextToMove("e8e0"), capture);
  EXPECT_EQ(pos.quietPlyCount, 1u);
  UnmakeMove(pos, TextToMove("f0f1"), quiet);
  EXPECT_EQ(pos.quietPlyCount, 0u);
}

// `typeCount` covers both sides, so one Rook of the two remains, while `sideCount` for black is
// left with the King alone.
TEST_F(MakeMoveTest, CaptureTakesThePieceOutOfTheCounts) {
  ASSERT_TRUE(LoadFen(pos, "3k5/4r4/9/9/9/9/9/9/9/4RK3 w"));
  CopyPosition(before, pos);
  UndoRecord undo;
  MakeMove(pos, TextToMove("e0e8"), undo);
  EXPECT_EQ(pos.sideCount[Black], 1u);
  EXPECT_EQ(pos.typeCount[Rook], 1);
  EXPECT_EQ(pos.pieceCount[PieceCode(Black, Rook)], 0);
  // Square 0 marks a slot whose piece is off the board.
  EXPECT_EQ(pos.slotSquare[SlotOf(Black, Rook, 1)], 0);
  UnmakeMove(pos, TextToMove("e0e8"), undo);
  EXPECT_TRUE(SamePosition(before, pos));
}

struct CheckCase {
  const char* what;
  const char* fen;
  const char* move;
  int givesCheck;
};

// The flag is about the opponent's King, whichever piece attacks it. The Knight leaving d5 opens
// the file for the Rook on d0, and the one leaving e8 frees the leg of the Knight on e7. A black
// Pawn on d1 is diagonal to the King on e0 and gives no check; on d0 it stands beside the King and
// does.
TEST_F(MakeMoveTest, RecordsWhetherTheMoveGivesCheck) {
  const CheckCase cases[] = {
      {"a Knight uncovers its Rook", "3k5/9/9/9/3N5/9/9/9/9/3R1K3 w", "d5b4", 1},
      {"a Knight steps off its partner's leg", "3k5/4N4/4N4/9/9/9/9/9/9/5K3 w", "e8g7", 1},
      {"a Rook becomes a Cannon's screen", "4k4/9/9/9/9/9/9/9/R8/3KC4 w", "a1e1", 1},
      {"a Pawn steps beside the King", "4k1P2/9/9/9/9/9/9/9/9/3K5 w", "g9f9", 1},
      {"a Pawn far from the King", "4k4/9/9/9/P8/9/9/9/9/3K5 w", "a5a6", 0},
      {"a King steps off a Rook's file", "4k4/9/9/9/4R4/9/9/9/9/3K5 b", "e9f9", 0},
      {"a black Pawn steps in front of the red King", "9/9/3k5/9/9/9/9/3p5/9/4K4 b", "d2d1", 0},
      {"a black Pawn steps beside the red King", "9/9/3k5/9/9/9/9/9/3p5/4K4 b", "d1d0", 1},
  };
  for (const CheckCase& c : cases) {
    ASSERT_TRUE(LoadFen(pos, c.fen)) << c.what;
    UndoRecord undo;
    MakeMove(pos, TextToMove(c.move), undo);
    EXPECT_EQ(pos.moveHistory[0].givesCheck, c.givesCheck) << c.what;
  }
}

TEST_F(MakeMoveTest, NullMoveChangesNothingButTheSide) {
  ASSERT_TRUE(LoadFen(pos, StartFen));
  UndoRecord first, null;
  // A quiet move comes first so that the null move has a count of 1 to restore and an earlier
  // history entry to leave alone.
  MakeMove(pos, TextToMove("h2e2"), first);
  CopyPosition(before, pos);
  MakeNullMove(pos, null);
  EXPECT_EQ(pos.sideToMove, before.sideToMove ^ 3);
  EXPECT_EQ(pos.moveHistory[1].move, NullMove);
  EXPECT_EQ(pos.historyCount, 2u);
  UnmakeNullMove(pos, null);
  EXPECT_TRUE(SamePosition(before, pos));
}

// MakeOnBoard changes the board, slot squares and line masks but leaves the key and history alone.
// It fills no UndoRecord, so the caller must keep the captured slot and hand it back.
TEST_F(MakeMoveTest, OnBoardProbeMovesOnlyThePieces) {
  ASSERT_TRUE(LoadFen(pos, "3k5/4r4/9/9/9/9/9/9/9/4RK3 w"));
  CopyPosition(before, pos);
  const Move move = TextToMove("e0e8");
  const int captured = MakeOnBoard(pos, move);
  EXPECT_EQ(captured, SlotOf(Black, Rook, 1));
  EXPECT_EQ(pos.board[0x47], SlotOf(Red, Rook, 1));
  EXPECT_EQ(pos.board[0xC7], 0);
  EXPECT_EQ(pos.slotSquare[captured], 0);
  // File e is column 7, and the red Rook on 0x47 is now its only piece, so just the bit for row 4
  // is set.
  EXPECT_EQ(pos.fileMask[7], 1u << 4);
  EXPECT_EQ(pos.zobristKey, before.zobristKey);
  EXPECT_EQ(pos.historyCount, 0u);
  UnmakeOnBoard(pos, move, captured);
  EXPECT_TRUE(SamePosition(before, pos));
}

}  // namespace
