// What the strong search leaves in the table beside its results.

#include <gtest/gtest.h>

#include "board/makemove.h"
#include "driver_fixture.h"
#include "eval/network/network_evaluation.h"
#include "hash/tt.h"
#include "movegen/legality.h"
#include "movegen/movelist.h"
#include "shell/go.h"

namespace {

constexpr const char* MiddleGame = "2bk1a2r/4a3r/2nCb4/p7p/4p1p1P/2p2NPC1/P6c1/2R6/4A2R1/1NB1KAB2 b";

using StrongSearchTest = DriverTest;

// Each node stores its static evaluation with its result, and a later visit
// reads it instead of evaluating again: what the table holds for a position
// must be the network's own score of it.
TEST_F(StrongSearchTest, StoresTheNetworksEvaluationOfEachNode) {
  LoadGamePosition(MiddleGame);
  engine.options.style = 1;
  Go(engine, "depth 7");
  TakeOutput();

  MoveList moves;
  GenerateLegalMoves(moves, gamePosition);
  int evaluated = 0;
  for (int i = 0; i < moves.count; ++i) {
    Position child = gamePosition;
    UndoRecord undo;
    MakeMove(child, moves.moves[i], undo);
    HashEntry entry;
    if (!FindEntry(engine.table, child.zobristKey, entry) || entry.staticEval == NoHashEval) continue;
    ++evaluated;
    EXPECT_EQ(entry.staticEval, EvaluateAfresh(*engine.network, child)) << MoveText(moves.moves[i]);
  }
  EXPECT_GE(evaluated, moves.count / 2);
}

// The classic search stores no evaluation: the bits it leaves free stay 0.
TEST_F(StrongSearchTest, ClassicStoresNoEvaluation) {
  LoadGamePosition(MiddleGame);
  Go(engine, "depth 5");
  TakeOutput();
  const HashSlot* const end = engine.table.slots + 2 * engine.table.bucketCount;
  int used = 0;
  for (const HashSlot* slot = engine.table.slots; slot != end; ++slot) {
    if (slot->data == 0) continue;
    ++used;
    EXPECT_EQ(slot->data >> 48, 0u);
  }
  EXPECT_GT(used, 0);
}

}  // namespace
