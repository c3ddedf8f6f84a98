// What the search learns of a move before making it must agree with making
// it: the node's legality test through the King's shield, and the check test
// (before the move, and as MakeMove records it) with the plain attack test of
// the position after it. Every move of every reference position is tried.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/attacks.h"
#include "board/makemove.h"
#include "movegen/generate.h"
#include "movegen/legality.h"
#include "movegen_test_util.h"

namespace {

TEST(BeforeMaking, ShieldedLegalityAgreesWithTheBoard) {
  int tested = 0;
  for (const std::string& fen : PerftPositions()) {
    auto pos = FromFen(fen);
    CheckInfo checks;
    FindCheckers(checks, *pos);
    if (checks.count > 0) continue;  // the test is for a side not in check
    MoveList list;
    GenerateMoves(list, *pos);
    NodeLegality legality;
    ResetNodeLegality(legality);
    for (int i = 0; i < list.count; ++i, ++tested) {
      const Move move = list.moves[i];
      char text[5];
      MoveToText(move, text);
      EXPECT_EQ(IsLegalMove(move, *pos, legality), MoveKeepsKingSafe(move, *pos)) << fen << " " << text;
    }
  }
  EXPECT_GT(tested, 1000);
}

TEST(BeforeMaking, CheckTestAgreesWithTheMadeMove) {
  std::vector<std::string> positions = PerftPositions();
  // A Rook that steps off the leg of a Knight aimed at the King uncovers its check.
  positions.push_back("4k4/2NR5/9/9/9/9/9/9/9/3K5 w");
  for (const std::string& fen : positions) {
    auto pos = FromFen(fen);
    MoveList list;
    GenerateLegalMoves(list, *pos);
    for (int i = 0; i < list.count; ++i) {
      const Move move = list.moves[i];
      const bool predicted = GivesCheckBeforeMaking(*pos, move);
      const int mover = static_cast<int>(pos->sideToMove);
      UndoRecord undo;
      MakeMove(*pos, move, undo);
      const bool recorded = pos->moveHistory[pos->historyCount - 1].givesCheck != 0;
      const bool attacked = IsAttacked(*pos, mover);
      UnmakeMove(*pos, move, undo);
      char text[5];
      MoveToText(move, text);
      EXPECT_EQ(predicted, attacked) << fen << " " << text;
      EXPECT_EQ(recorded, attacked) << fen << " " << text;
    }
  }
}

}  // namespace
