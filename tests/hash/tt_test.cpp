#include "hash/tt.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "board/score.h"
#include "platform/thread.h"

namespace {

// Three keys of one bucket (the same low 19 bits) and one of another.
constexpr ZobristKey KeyA{0x00012345, 0xAAAA0001};
constexpr ZobristKey KeyB{0x00012345, 0xBBBB0002};  // differs from KeyA in the high half only
// Bit 19 lies just above the index mask, so KeyC shares KeyA's bucket although their low halves
// differ.
constexpr ZobristKey KeyC{0x00012345 | (1u << 19), 0xCCCC0003};
// The high half equals KeyA's, so only the low half tells the two apart.
constexpr ZobristKey Elsewhere{0x00054321, 0xAAAA0001};

constexpr Move MoveA = CreateMove(0xAA, 0xA7);
constexpr Move MoveB = CreateMove(0xC4, 0xB4);
constexpr Move Untouched = CreateMove(0x33, 0x34);  // what the caller put in hashMove

class HashTest : public testing::Test {
 protected:
  // ProbeHashCases inherits this, so it runs once for each of the two suites; the second call
  // finds the table allocated and keeps its block.
  static void SetUpTestSuite() { ASSERT_TRUE(AllocateHash(table)); }
  void SetUp() override { ClearHash(table); }

  static HashSlot& RawSlot(ZobristKey key, int index) { return BucketOf(table, key)[index]; }
  static HashEntry Slot(ZobristKey key, int index) { return ReadSlot(RawSlot(key, index)); }

  static TranspositionTable table;
};

TranspositionTable HashTest::table{};

TEST_F(HashTest, AllocatesSixteenMebibytesOfBucketsOnce) {
  EXPECT_EQ(table.bucketCount, 1u << 19);
  EXPECT_EQ(table.indexMask, (1u << 19) - 1);
  EXPECT_EQ(2 * table.bucketCount * sizeof(HashSlot), 16u << 20);

  // A second allocation keeps the block and empties it.
  HashSlot* const slots = table.slots;
  StoreHash(table, ExactScore, 50, 4, MoveA, KeyA);
  ASSERT_TRUE(AllocateHash(table));
  EXPECT_EQ(table.slots, slots);
  EXPECT_EQ(ProbeHashMove(table, KeyA), NoMove);
}

// A new size is a new block of zero pages: empty without a clearing pass,
// and read exactly as a cleared table is.
TEST_F(HashTest, ANewSizeComesEmptyLikeAClearedTable) {
  StoreHash(table, ExactScore, 50, 4, MoveA, KeyA);
  StoreHash(table, ExactScore, 60, 4, MoveB, Elsewhere);
  for (const int megabytes : {8, 32, DefaultHashMegabytes}) {
    SCOPED_TRACE(megabytes);
    ASSERT_TRUE(AllocateHash(table, megabytes));
    ASSERT_EQ(2 * std::size_t{table.bucketCount} * sizeof(HashSlot), std::size_t(megabytes) << 20);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(table.slots) % 32, 0u) << "a bucket in one cache line";
    std::size_t used = 0;
    for (std::uint32_t i = 0; i < 2 * table.bucketCount; ++i) used += table.slots[i].check != 0 || table.slots[i].data != 0;
    EXPECT_EQ(used, 0u);
    EXPECT_EQ(HashFullPermille(table), 0);
    EXPECT_EQ(ProbeHashMove(table, KeyA), NoMove);
    StoreHash(table, ExactScore, 50, 4, MoveA, KeyA);
    EXPECT_EQ(ProbeHashMove(table, KeyA), MoveA);
  }
  ClearHash(table);
  for (std::uint32_t i = 0; i < 2 * table.bucketCount; ++i) {
    ASSERT_EQ(table.slots[i].check, 0u);
    ASSERT_EQ(table.slots[i].data, 0u);
  }
}

TEST_F(HashTest, KeyInNeitherSlotMissesAndLeavesHashMove) {
  StoreHash(table, ExactScore, 50, 4, MoveA, KeyA);
  for (const ZobristKey key : {KeyB, KeyC, Elsewhere}) {
    Move hashMove = Untouched;
    // Depth 1 and the wide window would accept KeyA's record, so only the key comparison can cause
    // the miss.
    EXPECT_EQ(ProbeHash(table, -3000, 3000, 1, 0, hashMove, key), HashMiss);
    EXPECT_EQ(hashMove, Untouched);
  }
}

// One store followed by one probe of the same key: bound, score and storedDepth go into the store,
// alpha to ply into the probe.
struct ProbeCase {
  const char* name;
  int bound, score, storedDepth;
  int alpha, beta, depth, ply;
  int expected;          // score, or HashMiss
  bool handsOutMove;     // the stored move is written to hashMove
};

class ProbeHashCases : public HashTest, public testing::WithParamInterface<ProbeCase> {};

TEST_P(ProbeHashCases, ProbesAsTheBoundAndDepthAllow) {
  const ProbeCase& c = GetParam();
  StoreHash(table, c.bound, c.score, c.storedDepth, MoveA, KeyA);
  // Starting from a move that is not stored shows whether the probe wrote to hashMove at all. In
  // the cases below it does so on a miss with a matching key, and leaves it alone when it returns
  // a score.
  Move hashMove = Untouched;
  EXPECT_EQ(ProbeHash(table, c.alpha, c.beta, c.depth, c.ply, hashMove, KeyA), c.expected);
  EXPECT_EQ(hashMove, c.handsOutMove ? MoveA : Untouched);
}

// Mate scores are returned despite too little depth and are moved towards zero by the ply, but not
// past 2744: 2800 at ply 10 gives 2790, while 2760 at ply 30 would give 2730 and stays at 2744.
// The limits differ by sign: 2744 is still exempt from the depth test, -2744 is not. Bounds are
// compared after this adjustment, so a lower bound of 2800 becomes 2790 and misses beta 2795.
INSTANTIATE_TEST_SUITE_P(
    HashTest, ProbeHashCases,
    testing::Values(
        // name                       bound        score  sd   alpha   beta  depth ply  expected   move
        ProbeCase{"ExactAnyWindow",    ExactScore,    120, 5,    200,   300,    5,  3, 120,       false},
        ProbeCase{"ExactDeeper",       ExactScore,    -40, 9,    -50,   -49,    2,  1, -40,       false},
        ProbeCase{"Shallower",         ExactScore,    120, 4,   -100,   100,    5,  3, HashMiss,  true},
        ProbeCase{"MateShallower",     ExactScore,   2800, 1,  -3000,  3000,   20, 10, 2790,      false},
        ProbeCase{"MateNeverBelow",    ExactScore,   2760, 1,  -3000,  3000,   20, 30, 2744,      false},
        ProbeCase{"MateAt2744",        ExactScore,   2744, 1,  -3000,  3000,   20,  5, 2744,      false},
        ProbeCase{"MatedShallower",    ExactScore,  -2800, 1,  -3000,  3000,   20, 10, -2790,     false},
        ProbeCase{"MatedNeverAbove",   ExactScore,  -2760, 1,  -3000,  3000,   20, 30, -2744,     false},
        ProbeCase{"Minus2744Shallow",  ExactScore,  -2744, 1,  -3000,  3000,   20,  5, HashMiss,  true},
        ProbeCase{"Minus2744Deep",     ExactScore,  -2744, 20, -3000,  3000,   20,  5, -2744,     false},
        ProbeCase{"LowerAtBeta",       LowerBound,    100, 5,      0,   100,    5,  0, 100,       false},
        ProbeCase{"LowerBelowBeta",    LowerBound,     99, 5,      0,   100,    5,  0, HashMiss,  true},
        ProbeCase{"UpperAtAlpha",      UpperBound,      0, 5,      0,   100,    5,  0, 0,         false},
        ProbeCase{"UpperAboveAlpha",   UpperBound,      1, 5,      0,   100,    5,  0, HashMiss,  true},
        ProbeCase{"MateLowerBelowBeta", LowerBound,  2800, 1,  -3000,  2795,   20, 10, HashMiss,  true},
        ProbeCase{"MateUpperAtAlpha",  UpperBound,  -2800, 1,  -2790,  3000,   20, 10, -2790,     false}),
    [](const testing::TestParamInfo<ProbeCase>& info) { return std::string(info.param.name); });

TEST_F(HashTest, SecondSlotServesLikeTheFirst) {
  StoreHash(table, ExactScore, 77, 6, MoveA, KeyA);
  StoreHash(table, LowerBound, 10, 6, MoveB, KeyB);  // as deep: KeyA moves to the second slot
  // Confirms that KeyA really was displaced; otherwise the probes below would only exercise the
  // first slot again.
  ASSERT_EQ(Slot(KeyA, 1).keyHigh, KeyA.high);
  Move hashMove = Untouched;
  EXPECT_EQ(ProbeHash(table, -3000, 3000, 6, 0, hashMove, KeyA), 77);
  // One ply deeper than stored, so the score is refused but the move is still handed out.
  EXPECT_EQ(ProbeHash(table, -3000, 3000, 7, 0, hashMove, KeyA), HashMiss);
  EXPECT_EQ(hashMove, MoveA);
  EXPECT_EQ(ProbeHashMove(table, KeyA), MoveA);
  EXPECT_EQ(ProbeHashMove(table, KeyB), MoveB);
}

TEST_F(HashTest, LosingRepetitionScoreIsNeverStored) {
  StoreHash(table, ExactScore, -3001, 5, MoveA, KeyA);
  EXPECT_EQ(Slot(KeyA, 0).bound, EmptySlot);
  // Stored without a move on purpose: if the rejected result below passed on even its move,
  // bestMove would show MoveB.
  StoreHash(table, ExactScore, 30, 5, NoMove, KeyA);
  // Depth 9 would normally replace the depth 5 record, so only the score of -3001 keeps it out.
  StoreHash(table, LowerBound, -3001, 9, MoveB, KeyA);
  EXPECT_EQ(Slot(KeyA, 0).score, 30);
  EXPECT_EQ(Slot(KeyA, 0).depth, 5);
  EXPECT_EQ(Slot(KeyA, 0).bestMove, NoMove);
  EXPECT_EQ(Slot(KeyA, 1).bound, EmptySlot);
}

TEST_F(HashTest, ShallowerResultOnlyTeachesTheDeeperSlotItsMissingMove) {
  StoreHash(table, UpperBound, -20, 8, NoMove, KeyA);
  StoreHash(table, LowerBound, 300, 3, MoveA, KeyA);
  HashEntry first = Slot(KeyA, 0);
  EXPECT_EQ(first.bestMove, MoveA);
  EXPECT_EQ(first.score, -20);
  EXPECT_EQ(first.bound, UpperBound);
  EXPECT_EQ(first.depth, 8);
  EXPECT_EQ(Slot(KeyA, 1).bound, EmptySlot);

  StoreHash(table, ExactScore, 500, 2, MoveB, KeyA);  // a move is there now: nothing changes
  first = Slot(KeyA, 0);
  EXPECT_EQ(first.bestMove, MoveA);
  EXPECT_EQ(first.score, -20);
  EXPECT_EQ(Slot(KeyA, 1).bound, EmptySlot);
}

TEST_F(HashTest, NewPositionAtLeastAsDeepPushesTheFirstSlotDown) {
  StoreHash(table, ExactScore, 11, 4, MoveA, KeyA);
  // Equal depth is enough to take the first slot.
  StoreHash(table, ExactScore, 22, 4, MoveB, KeyC);
  EXPECT_EQ(Slot(KeyA, 0).keyLow, KeyC.low);
  EXPECT_EQ(Slot(KeyA, 0).score, 22);
  EXPECT_EQ(Slot(KeyA, 1).keyLow, KeyA.low);
  EXPECT_EQ(Slot(KeyA, 1).score, 11);
}

TEST_F(HashTest, ShallowerNewPositionReplacesTheSecondSlot) {
  StoreHash(table, ExactScore, 11, 9, MoveA, KeyA);
  StoreHash(table, ExactScore, 22, 3, MoveB, KeyB);
  // Depth 2 still evicts KeyB's depth 3 record: a new position too shallow for the first slot
  // takes the second whatever depth that one holds.
  StoreHash(table, ExactScore, 33, 2, NoMove, KeyC);
  EXPECT_EQ(Slot(KeyA, 0).keyHigh, KeyA.high);
  EXPECT_EQ(Slot(KeyA, 1).keyHigh, KeyC.high);
  EXPECT_EQ(Slot(KeyA, 1).score, 33);
  EXPECT_EQ(ProbeHashMove(table, KeyB), NoMove);
}

TEST_F(HashTest, ResultWithoutMoveKeepsTheMoveAlreadyHeld) {
  // In the first slot: the new record replaces it but keeps its move.
  StoreHash(table, LowerBound, 40, 3, MoveA, KeyA);
  // The same key is overwritten in place and not pushed down, which would leave one position in
  // both slots.
  StoreHash(table, UpperBound, -5, 6, NoMove, KeyA);
  EXPECT_EQ(Slot(KeyA, 0).bestMove, MoveA);
  EXPECT_EQ(Slot(KeyA, 0).score, -5);
  EXPECT_EQ(Slot(KeyA, 0).depth, 6);
  EXPECT_EQ(Slot(KeyA, 1).bound, EmptySlot);

  // In the second slot, below a deeper first slot.
  StoreHash(table, ExactScore, 60, 2, MoveB, KeyB);
  // Unlike the first slot, the second accepts a shallower result for its own key, here depth 1
  // over depth 2.
  StoreHash(table, UpperBound, -7, 1, NoMove, KeyB);
  EXPECT_EQ(Slot(KeyB, 1).keyHigh, KeyB.high);
  EXPECT_EQ(Slot(KeyB, 1).bestMove, MoveB);
  EXPECT_EQ(Slot(KeyB, 1).score, -7);
}

// The static evaluation lives in the data word's bits 48-63, offset so that
// none is 0: a result without one (every classic result) writes those bits
// as 0, and one with it leaves the other fields as they would be.
TEST_F(HashTest, StaticEvaluationTakesTheFreeBitsOnly) {
  StoreHash(table, LowerBound, -75, 7, MoveA, KeyA);
  const std::uint64_t withoutEval = RawSlot(KeyA, 0).data;
  EXPECT_EQ(withoutEval >> 48, 0u);
  EXPECT_EQ(Slot(KeyA, 0).staticEval, NoHashEval);
  for (const int eval : {1 - MateThreshold, -1, 0, 1, MateThreshold - 1, NoHashEval}) {
    SCOPED_TRACE(eval);
    ClearHash(table);
    StoreHash(table, LowerBound, -75, 7, MoveA, KeyA, eval);
    const HashEntry entry = Slot(KeyA, 0);
    EXPECT_EQ(entry.staticEval, eval);
    EXPECT_EQ(RawSlot(KeyA, 0).data & 0xFFFF'FFFF'FFFFu, withoutEval);
    HashEntry found;
    ASSERT_TRUE(FindEntry(table, KeyA, found));
    EXPECT_EQ(found.staticEval, eval);
    EXPECT_EQ(found.score, -75);
    EXPECT_EQ(found.bestMove, MoveA);
  }
}

// A result without an evaluation (a node's stored from the root, or by
// classic) keeps the one held for its key, wherever the key's slot is; a
// deeper slot learns one it lacked.
TEST_F(HashTest, ResultWithoutEvaluationKeepsTheOneHeld) {
  StoreHash(table, LowerBound, 40, 3, MoveA, KeyA, 55);
  StoreHash(table, UpperBound, -5, 6, NoMove, KeyA);
  EXPECT_EQ(Slot(KeyA, 0).staticEval, 55);
  EXPECT_EQ(Slot(KeyA, 0).depth, 6);

  StoreHash(table, ExactScore, 60, 2, MoveB, KeyB, -12);
  StoreHash(table, UpperBound, -7, 1, NoMove, KeyB);
  EXPECT_EQ(Slot(KeyB, 1).keyHigh, KeyB.high);
  EXPECT_EQ(Slot(KeyB, 1).staticEval, -12);

  ClearHash(table);
  StoreHash(table, UpperBound, -20, 8, MoveA, KeyA);
  StoreHash(table, LowerBound, 300, 3, MoveB, KeyA, 33);
  EXPECT_EQ(Slot(KeyA, 0).staticEval, 33);
  EXPECT_EQ(Slot(KeyA, 0).score, -20);
  EXPECT_EQ(Slot(KeyA, 0).bestMove, MoveA);
  StoreHash(table, LowerBound, 300, 3, MoveB, KeyA, 44);  // it has one now: nothing changes
  EXPECT_EQ(Slot(KeyA, 0).staticEval, 33);
  EXPECT_EQ(Slot(KeyA, 1).bound, EmptySlot);
}

TEST_F(HashTest, ClearHashEmptiesEverySlot) {
  StoreHash(table, ExactScore, 11, 4, MoveA, KeyA);
  // KeyC pushes KeyA down, so this bucket has both slots filled before the clear.
  StoreHash(table, ExactScore, 22, 4, MoveB, KeyC);
  StoreHash(table, ExactScore, 33, 4, MoveB, Elsewhere);
  ClearHash(table);
  for (const ZobristKey key : {KeyA, KeyC, Elsewhere}) {
    EXPECT_EQ(ProbeHashMove(table, key), NoMove);
    Move hashMove = Untouched;
    EXPECT_EQ(ProbeHash(table, -3000, 3000, 1, 0, hashMove, key), HashMiss);
    EXPECT_EQ(hashMove, Untouched);
  }
}

// Two threads' writes to one slot may interleave, leaving the check word of
// one and the data word of the other: such a slot matches neither key.
TEST_F(HashTest, SlotTornByTwoWritesIsRefused) {
  StoreHash(table, ExactScore, 120, 6, MoveA, KeyA);
  HashSlot other{};
  WriteSlot(other, HashEntry{KeyB.low, KeyB.high, MoveB, -35, LowerBound, 9});

  // KeyA's check word, KeyB's data, and the other way round.
  HashSlot& slot = RawSlot(KeyA, 0);
  const std::uint64_t checkA = slot.check, dataA = slot.data;
  for (const bool keepCheckOfA : {true, false}) {
    slot.check = keepCheckOfA ? checkA : other.check;
    slot.data = keepCheckOfA ? other.data : dataA;
    for (const ZobristKey key : {KeyA, KeyB}) {
      Move hashMove = Untouched;
      EXPECT_EQ(ProbeHash(table, -3000, 3000, 1, 0, hashMove, key), HashMiss) << keepCheckOfA;
      EXPECT_EQ(hashMove, Untouched) << keepCheckOfA;
      EXPECT_EQ(ProbeHashMove(table, key), NoMove) << keepCheckOfA;
    }
  }

  // The slot written whole again serves as before.
  slot.check = checkA;
  slot.data = dataA;
  Move hashMove = Untouched;
  EXPECT_EQ(ProbeHash(table, -3000, 3000, 6, 0, hashMove, KeyA), 120);
}

// Threads that write and probe the same bucket at once (the search's
// threads share the table without a lock) only ever see whole entries:
// each key's own score and move, or a miss.
struct BucketWriter {
  TranspositionTable* table;
  ZobristKey key, rival;
  int score;
  Move move, rivalMove;
  int rivalScore;
  std::atomic<int>* mixed;
  std::atomic<bool>* started;
};

void WriteAndProbe(void* argument) {
  const BucketWriter& w = *static_cast<BucketWriter*>(argument);
  while (!w.started->load()) {
  }
  for (int i = 0; i < 200000; ++i) {
    StoreHash(*w.table, ExactScore, w.score, 1 + i % 7, w.move, w.key);
    for (const ZobristKey key : {w.key, w.rival}) {
      const bool own = key.high == w.key.high;
      Move hashMove = NoMove;
      const int score = ProbeHash(*w.table, -3000, 3000, 0, 0, hashMove, key);
      if (score != HashMiss && score != (own ? w.score : w.rivalScore)) w.mixed->fetch_add(1);
      const Move stored = ProbeHashMove(*w.table, key);
      if (stored != NoMove && stored != (own ? w.move : w.rivalMove)) w.mixed->fetch_add(1);
    }
  }
}

TEST_F(HashTest, ThreadsWritingOneBucketNeverSeeAMixedEntry) {
  std::atomic<int> mixed{0};
  std::atomic<bool> started{false};
  BucketWriter writers[] = {
      {&table, KeyA, KeyB, 111, MoveA, MoveB, -222, &mixed, &started},
      {&table, KeyB, KeyA, -222, MoveB, MoveA, 111, &mixed, &started},
  };
  NativeThread* threads[2];
  for (int i = 0; i < 2; ++i) {
    threads[i] = StartThread(WriteAndProbe, &writers[i]);
    ASSERT_NE(threads[i], nullptr);
  }
  started.store(true);
  for (NativeThread* thread : threads) JoinThread(thread);
  EXPECT_EQ(mixed.load(), 0);
}

}  // namespace
