/*
 * Runs the debug command inside the test program and judges the text it prints. DebugOutput points
 * the shell's output at a temporary file for one call and returns what was written; the tests
 * search that text, for the in-check positions of the perft set and for two fixed arguments.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "board/attacks.h"
#include "movegen_test_util.h"
#include "platform/output.h"
#include "shell/debug_command.h"

namespace {

std::string DebugOutput(const std::string& argument) {
  InitTestTables();
  std::FILE* file = std::tmpfile();
  SetOutputStream(file);
  RunDebugRepeated(argument.c_str(), 1);
  // The output is taken off the file before fclose, so nothing printed later can reach a closed
  // stream.
  SetOutputStream(nullptr);
  std::rewind(file);
  std::string text;
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

TEST(DebugCommandTest, EqualInEveryCheckOfTheReferenceSet) {
  int checked = 0;
  for (const std::string& fen : PerftPositions()) {
    auto pos = FromFen(fen);
    CheckInfo checks;
    FindCheckers(checks, *pos);
    if (checks.count == 0) continue;
    ++checked;
    const std::string output = DebugOutput(fen);
    EXPECT_NE(output.find("\n\nequal\n"), std::string::npos) << fen << "\n" << output;
  }
  // Keeps the test from passing because the loop skipped nearly every position.
  EXPECT_GT(checked, 50);
}

TEST(DebugCommandTest, PrintsTimesCountsAndMoves) {
  const std::string output = DebugOutput("4k4/9/9/9/9/9/9/R3p4/4K4/9 w");
  EXPECT_EQ(output.find("time1 is "), 0u) << output;
  // The pawn on e2 checks the king on e1. The rook can take it or the king can step aside; the
  // king cannot take it, as it would then face the other king along the open e file.
  EXPECT_NE(output.find("\nmovenb is 4\na2e2\ne1d1\ne1f1\ne1e0\n\ntime2 is "), std::string::npos) << output;
  EXPECT_NE(output.find("\n\nequal\n"), std::string::npos) << output;
}

TEST(DebugCommandTest, UnreadablePositionIsOneLine) {
  const std::string output = DebugOutput("rnbakabnr/9/1c5c1/xyz w");
  EXPECT_EQ(output.find("debug: cannot read the position"), 0u);
  // The first line feed is also the last character, so exactly one line was printed.
  EXPECT_EQ(output.find('\n'), output.size() - 1);
}

}  // namespace
