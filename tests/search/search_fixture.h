#pragma once

// Common ground of the search core's tests: tables built once, and before
// every test fixed Zobrist keys and an engine of the test's own, whose main
// worker searches with an empty table, empty ordering tables and fresh
// counters.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "board/position.h"
#include "movegen/movelist.h"
#include "position_checks.h"
#include "search/engine.h"

constexpr std::uint32_t SearchZobristSeed = 20240607;

class SearchTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Reads a board and side ("... w") into the worker's position, and its
  // terms into the worker's evaluation; the test fails when the text is
  // refused.
  void Load(const std::string& fen);
  // Plays moves given as text, e.g. {"a4a6", "a9a6"}, as the search makes them.
  void Play(std::initializer_list<const char*> moves);
  // Empties the table and the ordering tables, resets the search counters
  // and takes the engine's switches, as the driver does before a search.
  void ResetSearch();

  std::unique_ptr<Engine> engineRecord = std::make_unique<Engine>();
  Engine& engine = *engineRecord;
  Worker& worker = MainWorker(engine);
  Position& pos = worker.position;
};

bool Contains(const MoveList& list, Move move);
