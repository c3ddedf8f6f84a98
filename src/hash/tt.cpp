#include "hash/tt.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <atomic>

#include "board/score.h"
#include "platform/memory.h"

namespace {

static_assert(sizeof(HashSlot) == 16, "two slots must fill one 32-byte bucket");
static_assert(std::atomic_ref<std::uint64_t>::is_always_lock_free, "a slot's words are read and written without a lock");
static_assert(alignof(HashSlot) >= std::atomic_ref<std::uint64_t>::required_alignment);
constexpr std::size_t BucketBytes = 2 * sizeof(HashSlot);

// Every access is atomic and relaxed: a slot orders nothing else, and a torn
// slot is caught by its check word.
std::uint64_t Load(const std::uint64_t& word) {
  // atomic_ref takes no const word; a load writes nothing.
  return std::atomic_ref<std::uint64_t>(const_cast<std::uint64_t&>(word)).load(std::memory_order_relaxed);
}
void Store(std::uint64_t& word, std::uint64_t value) {
  std::atomic_ref<std::uint64_t>(word).store(value, std::memory_order_relaxed);
}

constexpr std::uint64_t KeyWord(std::uint32_t low, std::uint32_t high) { return low | std::uint64_t{high} << 32; }
constexpr std::uint64_t KeyWord(ZobristKey key) { return KeyWord(key.low, key.high); }

// The data word: move in bits 0-15, score 16-31, bound 32-39, depth 40-47,
// and in 48-63 the static evaluation offset so that none is 0 (which the
// classic search, storing none, writes).
constexpr std::uint64_t DataWord(const HashEntry& entry) {
  return (entry.bestMove & 0xFFFFu) | std::uint64_t{static_cast<std::uint16_t>(entry.score)} << 16 |
         std::uint64_t{entry.bound} << 32 | std::uint64_t{entry.depth} << 40 |
         std::uint64_t{static_cast<std::uint16_t>(entry.staticEval - NoHashEval)} << 48;
}

HashEntry Decode(std::uint64_t key, std::uint64_t data) {
  return HashEntry{static_cast<std::uint32_t>(key),
                   static_cast<std::uint32_t>(key >> 32),
                   static_cast<std::uint32_t>(data & 0xFFFF),
                   static_cast<std::int16_t>(data >> 16),
                   static_cast<std::uint8_t>(data >> 32),
                   static_cast<std::uint8_t>(data >> 40),
                   static_cast<std::int16_t>(static_cast<int>(data >> 48) + NoHashEval)};
}

bool HoldsKey(const HashEntry& entry, ZobristKey key) { return entry.keyLow == key.low && entry.keyHigh == key.high; }

// The bucket count for a size: a power of two, so that the index is a mask.
std::uint32_t BucketsFor(int megabytes) {
  return std::bit_floor(static_cast<std::uint32_t>((static_cast<std::size_t>(megabytes) << 20) / BucketBytes));
}

}  // namespace

HashEntry ReadSlot(const HashSlot& slot) {
  const std::uint64_t data = Load(slot.data);
  return Decode(Load(slot.check) ^ data, data);
}

void WriteSlot(HashSlot& slot, const HashEntry& entry) {
  const std::uint64_t data = DataWord(entry);
  Store(slot.check, KeyWord(entry.keyLow, entry.keyHigh) ^ data);
  Store(slot.data, data);
}

bool FindEntry(const TranspositionTable& table, ZobristKey key, HashEntry& entry) {
  const HashSlot* bucket = BucketOf(table, key);
  const std::uint64_t wanted = KeyWord(key);
  for (int i = 0; i < 2; ++i) {
    const std::uint64_t data = Load(bucket[i].data);
    if ((Load(bucket[i].check) ^ data) == wanted) {
      entry = Decode(wanted, data);
      return true;
    }
  }
  return false;
}

bool AllocateHash(TranspositionTable& table, int megabytes) {
  const std::uint32_t buckets = BucketsFor(megabytes);
  // The same size again only empties the table.
  if (table.slots == nullptr || table.bucketCount != buckets) {
    const std::size_t bytes = buckets * BucketBytes;
    void* memory = AllocateTableMemory(bytes);
    // On failure the old table, if any, stays in service.
    if (memory == nullptr) return false;
    FreeHash(table);
    // Zero pages: every slot is empty already.
    table.slots = static_cast<HashSlot*>(memory);
    table.bucketCount = buckets;
    table.indexMask = buckets - 1;
    return true;
  }
  ClearHash(table);
  return true;
}

void ClearHash(TranspositionTable& table) {
  // The words fresh memory has, so that a cleared table and a new one read alike.
  for (std::uint32_t i = 0; i < 2 * table.bucketCount; ++i) {
    Store(table.slots[i].check, 0);
    Store(table.slots[i].data, 0);
  }
}

int HashFullPermille(const TranspositionTable& table) {
  const std::uint32_t slots = std::min<std::uint32_t>(2 * table.bucketCount, 1000);
  if (slots == 0) return 0;
  std::uint32_t used = 0;
  for (std::uint32_t i = 0; i < slots; ++i) used += ReadSlot(table.slots[i]).bound != EmptySlot;
  return static_cast<int>(used * 1000 / slots);
}

void FreeHash(TranspositionTable& table) {
  if (table.slots != nullptr) FreeTableMemory(table.slots, 2 * std::size_t{table.bucketCount} * sizeof(HashSlot));
  table = TranspositionTable{};
}

int UsableHashScore(const HashEntry& slot, int alpha, int beta, int depth, int ply) {
  // Mate scores are stored as seen from the node; here they are counted from
  // this ply, and never fall out of the mate range.
  int score = slot.score;
  bool mateScore = true;
  if (score >= MateThreshold) {
    score = score - ply < MateThreshold ? MateThreshold : score - ply;
  } else if (score < -MateThreshold) {
    score = score + ply > -MateThreshold ? -MateThreshold : score + ply;
  } else {
    mateScore = false;
  }

  // A mate is a mate at any depth; another score needs the depth asked for.
  const bool usable = (mateScore || slot.depth >= depth) &&
                      (slot.bound == LowerBound   ? score >= beta
                       : slot.bound == UpperBound ? score <= alpha
                                                  : true);
  return usable ? score : HashMiss;
}

int ProbeHash(const TranspositionTable& table, int alpha, int beta, int depth, int ply, Move& hashMove,
              ZobristKey key) {
  HashEntry slot;
  if (!FindEntry(table, key, slot)) return HashMiss;
  const int score = UsableHashScore(slot, alpha, beta, depth, ply);
  if (score == HashMiss) hashMove = static_cast<Move>(slot.bestMove);
  return score;
}

// Gives `entry` the move and the static evaluation it lacks from `other`,
// an entry of the same key.
void TakeWhatItLacks(HashEntry& entry, const HashEntry& other) {
  if (entry.bestMove == NoMove && other.bestMove != NoMove) entry.bestMove = other.bestMove;
  if (entry.staticEval == NoHashEval && other.staticEval != NoHashEval) entry.staticEval = other.staticEval;
}

void StoreHash(TranspositionTable& table, int bound, int score, int depth, Move move, ZobristKey key,
               int staticEval) {
  if (score == RepetitionLoss) return;  // depends on the path, not on the position

  HashSlot* bucket = BucketOf(table, key);
  // The first slot's words as they are, so that moving it down keeps a torn
  // slot torn rather than making it match some other key.
  const std::uint64_t firstCheck = Load(bucket[0].check);
  const std::uint64_t firstData = Load(bucket[0].data);
  HashEntry first = Decode(firstCheck ^ firstData, firstData);
  HashEntry record{key.low,
                   key.high,
                   move,
                   static_cast<std::int16_t>(score),
                   static_cast<std::uint8_t>(bound),
                   static_cast<std::uint8_t>(depth),
                   static_cast<std::int16_t>(staticEval)};

  if (first.bound == EmptySlot) {
    WriteSlot(bucket[0], record);
  } else if (first.depth > depth) {
    // The first slot keeps its deeper result; it only learns a move or an
    // evaluation it lacked.
    if (HoldsKey(first, key)) {
      const HashEntry held = first;
      TakeWhatItLacks(first, record);
      if (first.bestMove != held.bestMove || first.staticEval != held.staticEval) WriteSlot(bucket[0], first);
      return;
    }
    const HashEntry second = ReadSlot(bucket[1]);
    if (HoldsKey(second, key)) TakeWhatItLacks(record, second);
    WriteSlot(bucket[1], record);
  } else if (HoldsKey(first, key)) {
    TakeWhatItLacks(record, first);
    WriteSlot(bucket[0], record);
  } else {
    Store(bucket[1].check, firstCheck);
    Store(bucket[1].data, firstData);
    WriteSlot(bucket[0], record);
  }
}

Move ProbeHashMove(const TranspositionTable& table, ZobristKey key) {
  HashEntry entry;
  return FindEntry(table, key, entry) ? static_cast<Move>(entry.bestMove) : NoMove;
}
