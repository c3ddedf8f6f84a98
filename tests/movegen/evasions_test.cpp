#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "board/attacks.h"
#include "board/makemove.h"
#include "movegen/evasions.h"
#include "movegen/generate.h"
#include "movegen/legality.h"
#include "movegen_test_util.h"

namespace {

using Texts = std::vector<std::string>;

Texts Evasions(Position& pos) {
  CheckInfo checks;
  FindCheckers(checks, pos);
  EXPECT_GT(checks.count, 0u);
  MoveList list;
  GenerateEvasions(list, pos, checks);
  return MoveTexts(list);
}

struct EvasionCase {
  const char* name;
  const char* fen;
  Texts evasions;
};

class EvasionOrderTest : public ::testing::TestWithParam<EvasionCase> {};

TEST_P(EvasionOrderTest, ListInGenerationOrder) {
  const EvasionCase& c = GetParam();
  auto pos = FromFen(c.fen);
  EXPECT_EQ(Evasions(*pos), c.evasions);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EvasionOrderTest,
    ::testing::Values(
        // Rook check: square by square from the Rook toward the King, on each
        // square Rooks, Knights, then Pawns or Bishops; the Pawn on d3, on its
        // own half, never steps sideways. No King step along the file.
        EvasionCase{"RookCheckInterpositions", "3k5/4r4/9/3P5/6N2/R8/3P5/9/4K4/6B2 w",
                    {"g5e6", "d6e6", "a4e4", "g5e4", "g0e2", "e1d1", "e1f1"}},
        // Pawn check: its captures, then King steps; the King may not take the
        // Pawn onto the other King's open file.
        EvasionCase{"PawnCheck", "4k4/9/9/9/9/9/9/R3p4/4K4/9 w", {"a2e2", "e1d1", "e1f1", "e1e0"}},
        // Own Advisor as the screen: second screens from the Cannon toward the
        // screen, then the screen's own steps, then the King (d0 faces the
        // black King).
        EvasionCase{"CannonCheckOwnScreen", "3k5/9/9/9/4c4/9/2N5R/9/4A4/4K4 w",
                    {"c3e4", "i3e3", "c3e2", "e1d2", "e1f2", "e1d0", "e1f0", "e0f0"}},
        // A second Cannon lined up behind: a Cannon screen may only take it over
        // the checking one; jumping its own King would leave the check standing.
        EvasionCase{"LinedUpCannonScreen", "4k4/9/9/9/4c4/4c4/9/4C4/4K4/4p4 w", {"e2e5", "e1d1", "e1f1"}},
        EvasionCase{"LinedUpRookScreen", "4k4/9/9/9/4c4/4c4/9/4R4/4K4/4p4 w", {"e1d1", "e1f1"}},
        // Knight and Cannon: the Advisor screen takes the Knight.
        EvasionCase{"KnightAndCannonScreenTakesKnight", "3k5/9/9/9/4c4/9/9/3n5/4A4/4K4 w", {"e1d2", "e0d0", "e0f0"}},
        // Rook and Cannon on opposite sides: the Cannon screen takes the Rook
        // over its own King.
        // Three checkers: the Rook screen steps onto the common leg of both
        // Knights and leaves the Cannon without a screen.
        EvasionCase{"TripleCheckAnsweredByTheScreen", "5k3/9/9/9/4c4/9/9/3n5/2n1R4/4K4 w", {"e1d1", "e0d0"}},
        EvasionCase{"RookAndCannonOpposite", "3P1a3/4P4/P2R1kcC1/9/4p4/7r1/1p1n5/3K3C1/2p1A3p/3A5 b", {"g7d7"}}),
    [](const auto& info) { return info.param.name; });

TEST(EvasionTest, CaptureScoresCountTheDefence) {
  // The Rook takes the checking Pawn (1, undefended); the King takes nothing.
  auto pos = FromFen("4k4/9/9/9/9/9/9/R3p4/4K4/9 w");
  CheckInfo checks;
  FindCheckers(checks, *pos);
  MoveList list;
  GenerateEvasions(list, *pos, checks);
  ASSERT_GE(list.count, 1);
  EXPECT_EQ(list.scores[0], 1);
  // Defended by a black Rook behind it, the same capture scores 1 - 3.
  auto defended = FromFen("4k4/9/9/9/9/9/9/R3p3r/4K4/9 w");
  FindCheckers(checks, *defended);
  GenerateEvasions(list, *defended, checks);
  ASSERT_GE(list.count, 1);
  EXPECT_EQ(MoveTexts(list)[0], "a2e2");
  EXPECT_EQ(list.scores[0], -2);
}

TEST(EvasionTest, CheckmateOnlyInCheck) {
  auto mated = FromFen("5k3/9/9/9/3rr4/9/9/9/9/3K5 w");
  EXPECT_TRUE(IsCheckmated(*mated));
  auto escapes = FromFen("5k3/9/9/9/3r5/9/9/9/9/3K5 w");
  EXPECT_FALSE(IsCheckmated(*escapes));
  // No move at all, but not in check.
  auto stalemate = FromFen("4k4/9/9/9/9/9/9/9/4r4/3K5 w");
  EXPECT_FALSE(IsCheckmated(*stalemate));
}

// The evasions as a set must be exactly the moves that leave the King safe,
// without duplicates; the moves of a side not in check likewise.
::testing::AssertionResult SameLegalMoves(Position& pos) {
  MoveList fast, sure;
  GenerateLegalMoves(fast, pos);
  ReferenceLegalMoves(sure, pos);
  const Texts fastTexts = MoveTexts(fast);
  std::set<std::string> fastSet(fastTexts.begin(), fastTexts.end());
  const Texts sureTexts = MoveTexts(sure);
  std::set<std::string> sureSet(sureTexts.begin(), sureTexts.end());
  if (fastSet.size() != fastTexts.size()) return ::testing::AssertionFailure() << "duplicate moves";
  if (fastSet == sureSet) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure();
  for (const std::string& text : fastSet)
    if (!sureSet.count(text)) failure << " illegal " << text;
  for (const std::string& text : sureSet)
    if (!fastSet.count(text)) failure << " missing " << text;
  return failure;
}

// Positions a FEN may set up although no game reaches them: a red Pawn
// behind its starting rank interposes by its forward step, onto the King's
// rank or a Knight's leg.
class UnreachablePositionTest : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(UnreachablePositionTest, EvasionsAreStillExact) {
  auto pos = FromFen(GetParam().first);
  EXPECT_TRUE(SameLegalMoves(*pos));
  const Texts evasions = Evasions(*pos);
  EXPECT_NE(std::find(evasions.begin(), evasions.end(), GetParam().second), evasions.end());
}

// Each case is named after the Pawn step that interposes.
INSTANTIATE_TEST_SUITE_P(Cases, UnreachablePositionTest,
                         ::testing::Values(std::pair{"3k5/9/9/9/9/9/9/9/r3K4/2P6 w", "c0c1"},
                                           std::pair{"5k3/9/9/9/9/9/9/9/2n6/3PK4 w", "d0d1"}),
                         [](const auto& info) { return std::string("PawnStep_") + info.param.second; });

bool GivesCheck(Position& pos, Move move) {
  UndoRecord undo;
  MakeMove(pos, move, undo);
  CheckInfo checks;
  FindCheckers(checks, pos);
  UnmakeMove(pos, move, undo);
  return checks.count > 0;
}

TEST(EvasionTest, LegalMovesMatchTheBoardAlongRandomGames) {
  std::mt19937 random(20260101);
  int nodesInCheck = 0;
  for (const std::string& fen : PerftPositions()) {
    for (int game = 0; game < 4; ++game) {
      auto pos = FromFen(fen);
      for (int ply = 0; ply < 40; ++ply) {
        CheckInfo checks;
        FindCheckers(checks, *pos);
        nodesInCheck += checks.count > 0;
        ASSERT_TRUE(SameLegalMoves(*pos)) << fen << " after " << ply << " random plies";
        MoveList legal;
        GenerateLegalMoves(legal, *pos);
        if (legal.count == 0) break;
        // Checks are the interesting nodes: play one whenever there is one, half the time.
        std::vector<Move> moves(legal.moves, legal.moves + legal.count);
        std::shuffle(moves.begin(), moves.end(), random);
        Move chosen = moves[0];
        if (random() % 2 == 0) {
          const auto check = std::find_if(moves.begin(), moves.end(), [&](Move m) { return GivesCheck(*pos, m); });
          if (check != moves.end()) chosen = *check;
        }
        UndoRecord undo;
        MakeMove(*pos, chosen, undo);
      }
    }
  }
  EXPECT_GT(nodesInCheck, 1000);
}

}  // namespace
