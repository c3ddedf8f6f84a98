// Zobrist keys and the small random generator they are drawn from.

#include "board/zobrist.h"

ZobristKey zobristPiece[24 * 256];
ZobristKey zobristSide;

namespace {

std::uint32_t randomState;

// Five 15-bit outputs make one 64-bit key; the first output's top bits fall off.
ZobristKey DrawKey() {
  std::uint64_t key = static_cast<std::uint64_t>(Random15());
  for (int i = 0; i < 4; ++i) key = (key << 15) ^ static_cast<std::uint64_t>(Random15());
  return ZobristKey{static_cast<std::uint32_t>(key), static_cast<std::uint32_t>(key >> 32)};
}

}  // namespace

void SeedRandom(std::uint32_t seed) { randomState = seed; }

int Random15() {
  randomState = randomState * 214013u + 2531011u;
  return static_cast<int>((randomState >> 16) & 0x7FFF);
}

void InitZobristKeys(std::uint32_t seed) {
  SeedRandom(seed);
  zobristSide = DrawKey();
  for (ZobristKey& key : zobristPiece) key = DrawKey();
}
