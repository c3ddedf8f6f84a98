#include "hash/tt.h"

#include <cstddef>
#include <new>
#ifdef __linux__
#include <sys/mman.h>
#endif

#include "search/score.h"

TranspositionTable hashTable;

namespace {

constexpr std::uint32_t BucketCount = 1u << 19;  // 2^19 buckets of 32 bytes: 16 MiB

constexpr std::size_t TableBytes = 2 * BucketCount * sizeof(HashEntry);
// Probes land all over the table, so on Linux it asks for 2 MiB pages, which
// spare most of their address-translation misses; elsewhere buckets are
// aligned to their size, so that a probe touches one cache line.
#ifdef __linux__
constexpr std::size_t TableAlignment = 2 << 20;
#else
constexpr std::size_t TableAlignment = 32;
#endif

static_assert(sizeof(HashEntry) == 16, "two slots must fill one 32-byte bucket");

bool HoldsKey(const HashEntry& slot, ZobristKey key) { return slot.keyLow == key.low && slot.keyHigh == key.high; }

}  // namespace

bool AllocateHash(TranspositionTable& table) {
  table.bucketCount = BucketCount;
  table.indexMask = BucketCount - 1;
  // The block is kept for the life of the process; a second call reuses it.
  if (table.entries == nullptr) {
    table.entries =
        static_cast<HashEntry*>(::operator new(TableBytes, std::align_val_t{TableAlignment}, std::nothrow));
    if (table.entries == nullptr) return false;
#ifdef __linux__
    madvise(table.entries, TableBytes, MADV_HUGEPAGE);  // only a hint: without large pages all still works
#endif
  }
  ClearHash(table);
  return true;
}

void ClearHash(TranspositionTable& table) {
  for (std::uint32_t i = 0; i < 2 * table.bucketCount; ++i) table.entries[i] = HashEntry{0, 0, NoMove, 0, EmptySlot, 0};
}

int ProbeHash(const TranspositionTable& table, int alpha, int beta, int depth, int ply, Move& hashMove,
              ZobristKey key) {
  const HashEntry* bucket = BucketOf(table, key);
  const HashEntry* slot = HoldsKey(bucket[0], key) ? &bucket[0] : HoldsKey(bucket[1], key) ? &bucket[1] : nullptr;
  if (slot == nullptr) return HashMiss;

  // Mate scores are stored as seen from the node; here they are counted from
  // this ply, and never fall out of the mate range.
  int score = slot->score;
  bool mateScore = true;
  if (score >= MateThreshold) {
    score = score - ply < MateThreshold ? MateThreshold : score - ply;
  } else if (score < -MateThreshold) {
    score = score + ply > -MateThreshold ? -MateThreshold : score + ply;
  } else {
    mateScore = false;
  }

  // A mate is a mate at any depth; another score needs the depth asked for.
  const bool usable = (mateScore || slot->depth >= depth) &&
                      (slot->bound == LowerBound   ? score >= beta
                       : slot->bound == UpperBound ? score <= alpha
                                                   : true);
  if (usable) return score;
  hashMove = static_cast<Move>(slot->bestMove);
  return HashMiss;
}

void StoreHash(TranspositionTable& table, int bound, int score, int depth, Move move, ZobristKey key) {
  if (score == RepetitionLoss) return;  // depends on the path, not on the position

  HashEntry* bucket = BucketOf(table, key);
  HashEntry& first = bucket[0];
  HashEntry& second = bucket[1];
  HashEntry record{key.low, key.high, move, static_cast<std::int16_t>(score), static_cast<std::uint8_t>(bound),
                   static_cast<std::uint8_t>(depth)};

  if (first.bound == EmptySlot) {
    first = record;
  } else if (first.depth > depth) {
    // The first slot keeps its deeper result; it only learns a move it lacked.
    if (HoldsKey(first, key)) {
      if (first.bestMove == NoMove && move != NoMove) first.bestMove = move;
      return;
    }
    if (HoldsKey(second, key) && second.bestMove != NoMove && move == NoMove) record.bestMove = second.bestMove;
    second = record;
  } else if (HoldsKey(first, key)) {
    if (first.bestMove != NoMove && move == NoMove) record.bestMove = first.bestMove;
    first = record;
  } else {
    second = first;
    first = record;
  }
}

Move ProbeHashMove(const TranspositionTable& table, ZobristKey key) {
  const HashEntry* bucket = BucketOf(table, key);
  if (HoldsKey(bucket[0], key)) return static_cast<Move>(bucket[0].bestMove);
  if (HoldsKey(bucket[1], key)) return static_cast<Move>(bucket[1].bestMove);
  return NoMove;
}
