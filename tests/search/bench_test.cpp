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
std::vector<std::string> RunBench(const char* depth, const char* input) {
  // Closing the input after the send lets the tool meet the end of input behind these bytes. The
  // exit status is checked without aborting, so the lines read are still returned.
  EngineProcess bench({"bench", depth});
  bench.sendRaw(input);
  bench.closeInput();
  std::vector<std::string> lines = bench.readUntil("nodes ", Patience);
  EXPECT_EQ(bench.waitExit(Patience), 0);
  return lines;
}

TEST(Bench, NodeTotalRepeatsFromRunToRunWhateverTheInput) {
  const std::vector<std::string> first = RunBench("5", "");
  // A "stop" and a "quit" are already waiting here; equal totals show that they do not cut the run
  // short.
  const std::vector<std::string> second = RunBench("5", "stop\nquit\n");
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());

  // The last line holds the totals and is matched separately below.
  for (std::size_t i = 0; i + 1 < first.size(); ++i) {
    std::string line = first[i];
    std::erase(line, ' ');  // the columns are padded
    EXPECT_TRUE(LineMatches(line, "position#bestmove@score#nodes#time#")) << first[i];
  }
  EXPECT_TRUE(LineMatches(first.back(), "nodes # time # nps #")) << first.back();
  long long firstTotal = 0, secondTotal = 0;
  ASSERT_EQ(std::sscanf(first.back().c_str(), "nodes %lld", &firstTotal), 1);
  ASSERT_EQ(std::sscanf(second.back().c_str(), "nodes %lld", &secondTotal), 1);
  EXPECT_GT(firstTotal, 0);
  // Only the nodes are compared, since time and speed differ between runs.
  EXPECT_EQ(firstTotal, secondTotal);
}

TEST(Bench, RefusesADepthOutOfRange) {
  // Zero, a number too large and a word that is no number must all end with exit status 2.
  for (const char* depth : {"0", "64", "x"}) {
    EngineProcess bench({"bench", depth});
    bench.closeInput();
    EXPECT_EQ(bench.waitExit(Patience), 2) << depth;
  }
}

}  // namespace
