#pragma once

// The transposition table: buckets of two 16-byte slots, 2^19 of them (16
// MiB) unless the "Hash" option sets another size, allocated at start-up and
// kept from search to search. The first slot of a bucket prefers depth, the
// second is always replaced. Search threads share it without a lock.

#include <cstdint>

#include "board/types.h"

constexpr int HashMiss = 3002;

enum HashBound : std::uint8_t { EmptySlot = 0, UpperBound = 1, ExactScore = 2, LowerBound = 4 };

// The static evaluation of a slot that holds none: the classic search
// stores none, nor does a node in check.
constexpr int NoHashEval = -32768;

// A slot as it is read: the key and what was stored for it.
struct HashEntry {
  std::uint32_t keyLow;
  std::uint32_t keyHigh;
  std::uint32_t bestMove;
  std::int16_t score;
  std::uint8_t bound;
  std::uint8_t depth;
  std::int16_t staticEval = NoHashEval;
};

// A slot as it is kept: two words that threads read and write apart, each
// atomically (through std::atomic_ref, so that the slot is plain memory and
// a table of fresh zero pages needs no construction). `data` packs the move,
// score, bound, depth and static evaluation; `check` is the key XOR-ed with
// `data`, so that a slot whose two words come from two different writes
// matches no key and is never used. Two zero words are an empty slot.
struct HashSlot {
  std::uint64_t check;
  std::uint64_t data;
};

struct TranspositionTable {
  HashSlot* slots;             // 2 * bucketCount
  std::uint32_t bucketCount;
  std::uint32_t indexMask;
};

// The two slots that may hold `key`.
inline HashSlot* BucketOf(const TranspositionTable& table, ZobristKey key) {
  return table.slots + 2 * (key.low & table.indexMask);
}
// Starts loading the bucket of `key` into the cache: a probe is a cache miss
// more often than not, and the search knows the key a move ahead.
inline void PrefetchHash(const TranspositionTable& table, ZobristKey key) { __builtin_prefetch(BucketOf(table, key)); }

HashEntry ReadSlot(const HashSlot& slot);
void WriteSlot(HashSlot& slot, const HashEntry& entry);
// The entry stored for `key` in either slot of its bucket; false when
// neither slot holds it.
bool FindEntry(const TranspositionTable& table, ZobristKey key, HashEntry& entry);

// The sizes the "Hash" option offers, in MiB; the table starts at the default.
constexpr int DefaultHashMegabytes = 16;
constexpr int MinHashMegabytes = 4;
constexpr int MaxHashMegabytes = 1024;

// Gives the table this size (rounded down to a power of two of buckets) and
// empties it: a new block comes from the system as zero pages, which are
// empty slots, so only a block kept at its size is cleared (a large table is
// then ready at once, its pages mapped as the search first touches them).
// False when the memory cannot be obtained; a table that was already there
// then stays as it was.
bool AllocateHash(TranspositionTable& table, int megabytes = DefaultHashMegabytes);
void ClearHash(TranspositionTable& table);
// How much of the table holds entries, in thousandths, read from its first
// thousand slots (the whole table when it is smaller).
int HashFullPermille(const TranspositionTable& table);
// Gives the memory back; the table is then empty and has no size.
void FreeHash(TranspositionTable& table);
// The entry's score when it can be used at this node (a mate counted from
// this ply), else HashMiss.
int UsableHashScore(const HashEntry& entry, int alpha, int beta, int depth, int ply);
// The stored score when it can be used at this node, else HashMiss. On some
// misses the stored best move is written to hashMove; otherwise hashMove
// keeps what the caller put there. A move from the table is tested before
// it is made: two positions may share a key.
int ProbeHash(const TranspositionTable& table, int alpha, int beta, int depth, int ply, Move& hashMove,
              ZobristKey key);
// Stores a node's result, and its static evaluation when it has one. A
// result without a move or an evaluation keeps those that the slot held
// for the same key.
void StoreHash(TranspositionTable& table, int bound, int score, int depth, Move move, ZobristKey key,
               int staticEval = NoHashEval);
// The best move stored for the key in either slot, else NoMove.
Move ProbeHashMove(const TranspositionTable& table, ZobristKey key);
