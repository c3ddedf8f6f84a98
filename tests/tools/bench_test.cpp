// `zelka bench`: the same node total from run to run, with no standard input.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "driver_fixture.h"
#include "engine_process.h"

namespace {

constexpr int Patience = 120000;  // milliseconds

// Runs the tool with `input` on its standard input.
std::vector<std::string> RunBench(const char* depth, const char* input, const char* threads = "1",
                                  const char* style = "classic") {
  EngineProcess bench({"bench", depth, "--threads", threads, "--style", style});
  bench.sendRaw(input);
  bench.closeInput();
  std::vector<std::string> lines = bench.readUntil("nodes ", Patience);
  EXPECT_EQ(bench.waitExit(Patience), 0);
  return lines;
}

// The header, one line per position with the unit of each figure, and the
// total in the form that scripts read, which is the sum of the lines.
void ExpectBenchReport(const std::vector<std::string>& lines, int depth) {
  ASSERT_GE(lines.size(), 3u);
  int positions = 0, headerDepth = 0;
  ASSERT_EQ(std::sscanf(lines.front().c_str(), "bench: %d positions at depth %d,", &positions, &headerDepth), 2)
      << lines.front();
  EXPECT_EQ(headerDepth, depth);
  EXPECT_NE(lines.front().find("fixed Zobrist keys, no book"), std::string::npos) << lines.front();
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(positions) + 2);

  long long nodeSum = 0, timeSum = 0;
  for (int i = 1; i <= positions; ++i) {
    std::string line = lines[i];
    std::erase(line, ' ');  // the columns are padded
    EXPECT_TRUE(LineMatches(line, "position#bestmove@score#forrednodes#time#ms") ||
                LineMatches(line, "position#bestmove@score#forblacknodes#time#ms"))
        << lines[i];
    int number = 0, score = 0;
    char move[5], side[6];
    long long nodes = 0, milliseconds = 0;
    ASSERT_EQ(std::sscanf(lines[i].c_str(), "position %d bestmove %4s score %d for %5s nodes %lld time %lld ms",
                          &number, move, &score, side, &nodes, &milliseconds),
              6)
        << lines[i];
    EXPECT_EQ(number, i);
    nodeSum += nodes;
    timeSum += milliseconds;
  }
  long long total = 0, milliseconds = 0, rate = 0;
  ASSERT_TRUE(LineMatches(lines.back(), "nodes # time # nps #")) << lines.back();
  ASSERT_EQ(std::sscanf(lines.back().c_str(), "nodes %lld time %lld nps %lld", &total, &milliseconds, &rate), 3);
  EXPECT_EQ(total, nodeSum);
  EXPECT_EQ(milliseconds, timeSum);
}

TEST(Bench, NodeTotalRepeatsFromRunToRunWhateverTheInput) {
  const std::vector<std::string> first = RunBench("5", "");
  const std::vector<std::string> second = RunBench("5", "stop\nquit\n");
  ExpectBenchReport(first, 5);
  ASSERT_FALSE(second.empty());
  long long firstTotal = 0, secondTotal = 0;
  ASSERT_EQ(std::sscanf(first.back().c_str(), "nodes %lld", &firstTotal), 1);
  ASSERT_EQ(std::sscanf(second.back().c_str(), "nodes %lld", &secondTotal), 1);
  EXPECT_GT(firstTotal, 0);
  EXPECT_EQ(firstTotal, secondTotal);
}

// With helpers the total varies from run to run, but the report keeps its
// form: scripts read the last line of any run.
TEST(Bench, ThreadsReportInTheSameForm) {
  std::vector<std::string> lines = RunBench("5", "", "3");
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.front().find(", 3 threads"), std::string::npos) << lines.front();
  ExpectBenchReport(lines, 5);
}

// The node total of a report's last line.
long long NodeTotal(const std::vector<std::string>& lines) {
  long long total = -1;
  if (!lines.empty()) std::sscanf(lines.back().c_str(), "nodes %lld", &total);
  return total;
}

// Each style has its own total, the same from run to run.
TEST(Bench, TheStrongStyleHasATotalOfItsOwn) {
  const std::vector<std::string> strong = RunBench("6", "", "1", "strong");
  ASSERT_FALSE(strong.empty());
  EXPECT_NE(strong.front().find(", style strong"), std::string::npos) << strong.front();
  ExpectBenchReport(strong, 6);
  const std::vector<std::string> classic = RunBench("6", "");
  ASSERT_FALSE(classic.empty());
  EXPECT_EQ(classic.front().find("style"), std::string::npos) << classic.front();
  EXPECT_GT(NodeTotal(strong), 0);
  EXPECT_EQ(NodeTotal(RunBench("6", "", "1", "strong")), NodeTotal(strong));
  EXPECT_NE(NodeTotal(strong), NodeTotal(classic));
}

TEST(Bench, RefusesBadArguments) {
  const std::vector<std::vector<std::string>> cases = {
      {"bench", "0"}, {"bench", "64"}, {"bench", "x"}, {"bench", "--style", "fast"}, {"bench", "5", "--style"}};
  for (const std::vector<std::string>& arguments : cases) {
    EngineProcess bench(arguments);
    bench.closeInput();
    EXPECT_EQ(bench.waitExit(Patience), 2) << arguments.back();
  }
}

}  // namespace
