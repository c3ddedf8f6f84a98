#pragma once

// Common ground of the search driver's in-process tests: the tables built
// once, fixed Zobrist keys, an engine of the test's own with default
// switches without the book and an empty table, and the engine's output
// captured line by line.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "board/position.h"
#include "search/engine.h"
#include "shell/shell_engine.h"

class DriverTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes the game position; the test fails when the text is refused.
  void LoadGamePosition(const std::string& fen);
  // The lines printed since SetUp or the previous call.
  std::vector<std::string> TakeOutput();
  // A command line for the engine's input, which is a pipe of the test's
  // own: the search reads it at its first periodic check, a held answer at once.
  void Send(const std::string& line);

  // The shell's engine, so that "go" and the poll of the input run as in the
  // engine, in UCCI.
  std::unique_ptr<ShellEngine> engineRecord = std::make_unique<ShellEngine>();
  ShellEngine& engine = *engineRecord;
  Worker& worker = MainWorker(engine);
  Position& gamePosition = engine.gamePosition;

 private:
  std::FILE* output = nullptr;
  long consumed = 0;
  int input[2] = {-1, -1};
};

// Builds the tables and the table of positions once per test program.
void InitTablesOnce();
// The text of a move, e.g. "h2e2".
std::string MoveText(Move move);
// Whether a whole output line fits a pattern in which '#' stands for an
// integer, '@' for a move text, '~' for a variation (moves joined by
// blanks) and '*' for any further moves of a variation, each after a blank;
// every other character stands for itself.
bool LineMatches(const std::string& line, const std::string& pattern);
// The move of a well-formed "bestmove" line, else empty.
std::string BestMoveOf(const std::string& line);
// Whether `text` is a well-formed move text of a legal move in `pos`.
bool IsLegalMoveText(Position& pos, const std::string& text);
