#pragma once

// Zobrist keys and the engine's small random generator (a 32-bit linear
// congruential generator with 15-bit outputs), which the opening book reuses.

#include <cstdint>

#include "board/types.h"

extern ZobristKey zobristPiece[24 * 256];  // [piece code * 256 + square]; code 0 = empty square
extern ZobristKey zobristSide;             // XORed in when black is to move

void SeedRandom(std::uint32_t seed);
// Bits 16..30 of the next state.
int Random15();

// Draws zobristSide, then every zobristPiece entry in index order, from the
// generator seeded with `seed`. InitTables seeds it from the wall clock; bench
// and tests use a fixed seed so that results repeat.
void InitZobristKeys(std::uint32_t seed);

// The keys of the tools whose searches must repeat node for node (bench,
// makebook): drawn from this seed rather than the clock.
constexpr std::uint32_t FixedZobristSeed = 20260101;
