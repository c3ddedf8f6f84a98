/*
 * Puts the search's shared global state into one known condition before each test. The tables and
 * the hash table's memory are set up once per program; SetUp then seeds the keys and resets
 * counters and switches, and it must run before Load, since a position's key is built from the
 * seeded keys.
 */
#include "search_fixture.h"

#include "board/fen.h"
#include "board/makemove.h"
#include "board/tables.h"
#include "board/zobrist.h"
#include "eval/evaluate.h"
#include "hash/tt.h"
#include "search/driver.h"
#include "search/ordering.h"
#include "search/switches.h"

namespace {

// The static's initialiser runs on the first call alone, so a failed allocation stays false and
// fails every later test too.
void InitOnce() {
  static const bool ready = [] {
    InitTables();
    return AllocateHash(hashTable);
  }();
  ASSERT_TRUE(ready);
}

}  // namespace

void ResetSearch() {
  ClearHash(hashTable);
  ClearOrderingTables();
  searchState.nodes = 0;
  searchState.seldepth = 0;
  searchState.pollInterval = 10000;
  searchState.nodeCountdown = 10000;
  searchState.iterationsStarted = false;
  nullMoveAllowed = true;
}

void SearchTest::SetUp() {
  InitOnce();
  InitZobristKeys(SearchZobristSeed);
  ResetSearch();
  switches = SearchSwitches{};
}

void SearchTest::TearDown() { switches = SearchSwitches{}; }

void SearchTest::Load(const std::string& fen) { ASSERT_TRUE(ReadFen(pos, fen.c_str())) << fen; }

void SearchTest::Play(std::initializer_list<const char*> moves) {
  for (const char* text : moves) {
    UndoRecord undo;  // never taken back
    MakeMove(pos, M(text), undo);
  }
}

bool Contains(const MoveList& list, Move move) {
  for (int i = 0; i < list.count; ++i)
    if (list.moves[i] == move) return true;
  return false;
}
