#include "hash/tt.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#include "board/score.h"
#include "platform/memory.h"

namespace {

static_assert(sizeof(HashEntry) == 16, "two slots must fill one 32-byte bucket");
constexpr std::size_t BucketBytes = 2 * sizeof(HashEntry);

bool HoldsKey(const HashEntry& slot, ZobristKey key) { return slot.keyLow == key.low && slot.keyHigh == key.high; }

// The bucket count for a size: a power of two, so that the index is a mask.
std::uint32_t BucketsFor(int megabytes) {
  return std::bit_floor(static_cast<std::uint32_t>((static_cast<std::size_t>(megabytes) << 20) / BucketBytes));
}

}  // namespace

bool AllocateHash(TranspositionTable& table, int megabytes) {
  const std::uint32_t buckets = BucketsFor(megabytes);
  // The same size again only empties the table.
  if (table.entries == nullptr || table.bucketCount != buckets) {
    const std::size_t bytes = buckets * BucketBytes;
    auto* entries = static_cast<HashEntry*>(AllocateTableMemory(bytes));
    // On failure the old table, if any, stays in service.
    if (entries == nullptr) return false;
    if (table.entries != nullptr) FreeTableMemory(table.entries);
    table.entries = entries;
    table.bucketCount = buckets;
    table.indexMask = buckets - 1;
  }
  ClearHash(table);
  return true;
}

void ClearHash(TranspositionTable& table) {
  for (std::uint32_t i = 0; i < 2 * table.bucketCount; ++i) table.entries[i] = HashEntry{0, 0, NoMove, 0, EmptySlot, 0};
}

int HashFullPermille(const TranspositionTable& table) {
  const std::uint32_t slots = std::min<std::uint32_t>(2 * table.bucketCount, 1000);
  if (slots == 0) return 0;
  std::uint32_t used = 0;
  for (std::uint32_t i = 0; i < slots; ++i) used += table.entries[i].bound != EmptySlot;
  return static_cast<int>(used * 1000 / slots);
}

void FreeHash(TranspositionTable& table) {
  if (table.entries != nullptr) FreeTableMemory(table.entries);
  table = TranspositionTable{};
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
