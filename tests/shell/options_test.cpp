// "setoption": both forms reach the announced options, and each option
// takes effect.

#include "shell/options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "hash/tt.h"
#include "platform/output.h"
#include "search/engine.h"
#include "search/status.h"

namespace {

class SetOption : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AllocateHash(engine.table));
    SetOptionDefaults();
    output = std::tmpfile();
    SetOutputStream(output);
  }
  void TearDown() override {
    SetOutputStream(stdout);
    std::fclose(output);
    FreeHash(engine.table);
    SetOptionDefaults();
  }
  // What the engine printed since SetUp.
  std::string Printed() {
    std::string text;
    std::rewind(output);
    for (int c; (c = std::fgetc(output)) != EOF;) text += static_cast<char>(c);
    return text;
  }

  std::FILE* output = nullptr;
  std::unique_ptr<Engine> engineRecord = std::make_unique<Engine>();
  Engine& engine = *engineRecord;
  TranspositionTable& table = engine.table;
  SearchSwitches& switches = engine.switches;
};

constexpr std::uint32_t BucketsPerMegabyte = (1 << 20) / 32;

struct OptionCase {
  const char* argument;
  const char* name;
  const char* value;
};

TEST_F(SetOption, BothFormsSetTheNamedOption) {
  const OptionCase cases[] = {
      {"Hash 64", "Hash", "64"},
      {"hash 8", "Hash", "8"},
      {"name Hash value 32", "Hash", "32"},
      {"NAME HASH VALUE 4", "Hash", "4"},
      {"Hash 100000", "Hash", "1024"},  // spins are held to their range
      {"Hash 1", "Hash", "4"},
      {"NullMove Reduction 3", "NullMove Reduction", "3"},
      {"name nullmove reduction value 1", "NullMove Reduction", "1"},
      {"History Pruning false", "History Pruning", "false"},
      {"name Ponder value true", "Ponder", "true"},
      {"BookFile Books/My Book.DAT", "BookFile", "Books/My Book.DAT"},  // letter case and blanks kept
      {"name BookFile value openings.dat  ", "BookFile", "openings.dat"},
      {"Move Overhead 250", "Move Overhead", "250"},
      {"name move overhead value 0", "Move Overhead", "0"},
      {"name Move Overhead value 9000", "Move Overhead", "5000"},
      {"MultiPV 3", "MultiPV", "3"},
      {"name multipv value 500", "MultiPV", "128"},
      {"MULTIPV 0", "MultiPV", "1"},
      {"Threads 4", "Threads", "4"},
      {"name threads value 12", "Threads", "12"},
      {"Threads 0", "Threads", "1"},
      {"name Threads value 1000", "Threads", "256"},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.argument);
    RunSetOption(engine, c.argument, Protocol::Ucci);
    EXPECT_STREQ(GetOptionValue(c.name), c.value);
  }
  EXPECT_EQ(Printed(), "");
}

TEST_F(SetOption, OptionsTakeEffect) {
  RunSetOption(engine, "Hash 64", Protocol::Ucci);
  EXPECT_EQ(table.bucketCount, 64 * BucketsPerMegabyte);
  RunSetOption(engine, "name Hash value 100", Protocol::Ucci);  // not a power of two: the largest table that fits
  EXPECT_EQ(table.bucketCount, 64 * BucketsPerMegabyte);
  EXPECT_EQ(table.indexMask, table.bucketCount - 1);

  RunSetOption(engine, "NullMove Reduction 3", Protocol::Ucci);
  EXPECT_EQ(switches.nullmoveReduction, 3);
  RunSetOption(engine, "History Pruning false", Protocol::Ucci);
  EXPECT_FALSE(switches.history);
  RunSetOption(engine, "History Pruning true", Protocol::Ucci);
  EXPECT_TRUE(switches.history);
  RunSetOption(engine, "name MultiPV value 4", Protocol::Uci);
  EXPECT_EQ(switches.multiPv, 4);

  // A worker for each thread, the main one kept.
  const Worker* main = &MainWorker(engine);
  RunSetOption(engine, "Threads 3", Protocol::Ucci);
  ASSERT_EQ(engine.workers.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(engine.workers[i].index, i);
  RunSetOption(engine, "name Threads value 1", Protocol::Uci);
  EXPECT_EQ(engine.workers.size(), 1u);
  EXPECT_EQ(&MainWorker(engine), main);
}

TEST_F(SetOption, TheTableSizeAndThreadsChangeOnlyOnceTheSearchHasEnded) {
  BeginSearch(engine.manager.status, SearchMode::Thinking);
  RunSetOption(engine, "Hash 32", Protocol::Ucci);
  RunSetOption(engine, "name Threads value 4", Protocol::Uci);
  EXPECT_EQ(table.bucketCount, 16 * BucketsPerMegabyte);
  EXPECT_EQ(engine.workers.size(), 1u);
  EndSearch(engine.manager.status);
  ApplyDeferredOptions(engine);
  EXPECT_EQ(table.bucketCount, 32 * BucketsPerMegabyte);
  EXPECT_EQ(engine.workers.size(), 4u);
}

TEST_F(SetOption, NewGameEmptiesTheTable) {
  const ZobristKey key{0x12345678u, 0x9abcdefu};
  StoreHash(table, ExactScore, 10, 5, static_cast<Move>(0x3344), key);
  ASSERT_NE(ProbeHashMove(table, key), NoMove);
  RunSetOption(engine, "newgame", Protocol::Ucci);
  EXPECT_EQ(ProbeHashMove(table, key), NoMove);
}

TEST_F(SetOption, BadValuesAreRefusedWithALine) {
  RunSetOption(engine, "Hash lots", Protocol::Ucci);
  RunSetOption(engine, "name NullMove Reduction value", Protocol::Ucci);
  RunSetOption(engine, "BookFile", Protocol::Ucci);
  EXPECT_STREQ(GetOptionValue("Hash"), "16");
  EXPECT_STREQ(GetOptionValue("NullMove Reduction"), "2");
  EXPECT_STREQ(GetOptionValue("BookFile"), "book.dat");
  EXPECT_EQ(Printed(),
            "option Hash takes a number from 4 to 1024, not \"lots\"\n"
            "option NullMove Reduction takes a number from 1 to 3, not \"\"\n"
            "option BookFile takes a file name\n");
}

TEST_F(SetOption, UnknownOptionsAndLoadbookPrintNothing) {
  for (const char* argument : {"name Hash Size value 4", "Hashes 8", "loadbook", "LoadBook", ""})
    RunSetOption(engine, argument, Protocol::Ucci);
  EXPECT_STREQ(GetOptionValue("Hash"), "16");
  EXPECT_EQ(Printed(), "");
}

}  // namespace
