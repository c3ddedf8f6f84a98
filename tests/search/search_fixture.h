#pragma once

// Common ground of the search core's tests: tables built once, and before
// every test fixed Zobrist keys, an empty table, empty ordering tables and
// fresh counters.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "board/position.h"
#include "movegen/movelist.h"
#include "position_checks.h"

constexpr std::uint32_t SearchZobristSeed = 20240607;

class SearchTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Reads a board and side ("... w"); the test fails when the text is refused.
  void Load(const std::string& fen);
  // Plays moves given as text, e.g. {"a4a6", "a9a6"}.
  void Play(std::initializer_list<const char*> moves);

  Position pos;
};

// Empties the table and the ordering tables and resets the search counters,
// as the driver does before a search.
void ResetSearch();
bool Contains(const MoveList& list, Move move);
