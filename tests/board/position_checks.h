#pragma once

// Helpers for tests that build positions and check the position record
// against a fresh count of its board.

#include <gtest/gtest.h>

#include "board/position.h"

// Builds the engine's tables once, with the Zobrist keys of a fixed seed so
// that a failure repeats.
constexpr std::uint32_t TestZobristSeed = 20260101;
void InitTestTables();

// ReadFen, as an assertion.
::testing::AssertionResult LoadFen(Position& pos, const char* fen);

// A move from its text, e.g. M("h2e2").
Move M(const char* text);

// The position built afresh from `pos`'s board and side to move alone.
void RebuildFromBoard(const Position& pos, Position& rebuilt);

// Board and slots inverse, and masks, key, counters and material sums equal
// to those of RebuildFromBoard.
::testing::AssertionResult ConsistentWithBoard(const Position& pos);

// Every field equal: the history entries in use and firstSeen included.
::testing::AssertionResult SamePosition(const Position& expected, const Position& actual);
