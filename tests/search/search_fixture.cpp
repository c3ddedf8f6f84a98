/*
 * Gives each search test an engine in a known state, then feeds it positions and moves. SetUp
 * seeds the keys and allocates the table before ResetSearch clears it, and TearDown frees it.
 * ResetSearch and Load both end by taking the evaluation's terms from the board, so the two stay
 * in step.
 */
#include "search_fixture.h"

#include "board/fen.h"
#include "board/tables.h"
#include "board/zobrist.h"
#include "hash/tt.h"
#include "search/child_move.h"
#include "search/ordering.h"
#include "search/worker.h"

namespace {

void InitOnce() {
  static const bool ready = [] {
    InitTables();
    return true;
  }();
  (void)ready;
}

}  // namespace

void SearchTest::ResetSearch() {
  ClearHash(engine.table);
  ClearOrderingTables(worker.ordering);
  worker.nodes = 0;
  worker.seldepth = 0;
  worker.pollInterval = SearchPollInterval;
  worker.nodeCountdown = SearchPollInterval;
  worker.eval = ClassicEvaluation{};
  ReadSwitches(worker, engine.switches);
  // Must follow the fresh evaluation assigned above, which would otherwise wipe the terms taken
  // here.
  TakePosition(worker.eval, pos);
}

void SearchTest::SetUp() {
  InitOnce();
  InitZobristKeys(SearchZobristSeed);
  ASSERT_TRUE(AllocateHash(engine.table));
  ClearPosition(pos);  // an empty board until the test loads its own
  ResetSearch();
}

void SearchTest::TearDown() { FreeHash(engine.table); }

void SearchTest::Load(const std::string& fen) {
  ASSERT_TRUE(ReadFen(pos, fen.c_str())) << fen;
  TakePosition(worker.eval, pos);
}

void SearchTest::Play(std::initializer_list<const char*> moves) {
  for (const char* text : moves) {
    ChildUndo undo;  // never taken back
    MakeChildMove(worker, M(text), undo);
  }
}

bool Contains(const MoveList& list, Move move) {
  for (int i = 0; i < list.count; ++i)
    if (list.moves[i] == move) return true;
  return false;
}
