// "setoption": both forms reach the announced options, and each option
// takes effect.

#include "shell/options.h"

#include <gtest/gtest.h>

#include <variant>

#include <cstdio>
#include <memory>
#include <string>

#include "hash/tt.h"
#include "platform/output.h"
#include "search/engine.h"
#include "search/status.h"
#include "shell/protocol.h"
#include "shell/shell_engine.h"
#include "shell/uci.h"

namespace {

class SetOption : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AllocateHash(engine.table));
    output = std::tmpfile();
    SetOutputStream(output);
  }
  void TearDown() override {
    SetOutputStream(stdout);
    std::fclose(output);
    FreeHash(engine.table);
  }
  // What the engine printed since SetUp.
  std::string Printed() {
    std::string text;
    std::rewind(output);
    for (int c; (c = std::fgetc(output)) != EOF;) text += static_cast<char>(c);
    return text;
  }

  std::FILE* output = nullptr;
  std::unique_ptr<ShellEngine> engineRecord = std::make_unique<ShellEngine>();
  ShellEngine& engine = *engineRecord;
  EngineOptions& options = engine.options;
  TranspositionTable& table = engine.table;
  SearchSwitches& switches = engine.switches;
};

constexpr std::uint32_t BucketsPerMegabyte = (1 << 20) / 32;

// The field an option sets and the value it must hold afterwards.
using Field = std::variant<int EngineOptions::*, bool EngineOptions::*, std::string EngineOptions::*>;
using Value = std::variant<int, bool, std::string>;

struct OptionCase {
  const char* argument;
  Field field;
  Value value;
};

Value ValueOf(const EngineOptions& options, const Field& field) {
  return std::visit([&](auto member) { return Value(options.*member); }, field);
}

using O = EngineOptions;

TEST_F(SetOption, BothFormsSetTheNamedOption) {
  const OptionCase cases[] = {
      {"Hash 64", &O::hashMegabytes, 64},
      {"hash 8", &O::hashMegabytes, 8},
      {"name Hash value 32", &O::hashMegabytes, 32},
      {"NAME HASH VALUE 4", &O::hashMegabytes, 4},
      {"Hash 100000", &O::hashMegabytes, 1024},  // spins are held to their range
      {"Hash 1", &O::hashMegabytes, 4},
      {"NullMove Reduction 3", &O::nullMoveReduction, 3},
      {"name nullmove reduction value 1", &O::nullMoveReduction, 1},
      {"History Pruning false", &O::historyPruning, false},
      {"name Ponder value true", &O::ponder, true},
      {"BookFile Books/My Book.DAT", &O::bookFile, std::string("Books/My Book.DAT")},  // letter case and blanks kept
      {"name BookFile value openings.dat  ", &O::bookFile, std::string("openings.dat")},
      {"Move Overhead 250", &O::moveOverheadMilliseconds, 250},
      {"name move overhead value 0", &O::moveOverheadMilliseconds, 0},
      {"name Move Overhead value 9000", &O::moveOverheadMilliseconds, 5000},
      {"MultiPV 3", &O::multiPv, 3},
      {"name multipv value 500", &O::multiPv, 128},
      {"MULTIPV 0", &O::multiPv, 1},
      {"Threads 4", &O::threads, 4},
      {"name threads value 12", &O::threads, 12},
      {"Threads 0", &O::threads, 1},
      {"name Threads value 1000", &O::threads, 256},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.argument);
    EXPECT_TRUE(RunSetOption(engine, c.argument));
    EXPECT_EQ(ValueOf(options, c.field), c.value);
  }
  EXPECT_EQ(Printed(), "");
}

TEST_F(SetOption, OnlyUciSetsTheOptionsOfUciFrontEnds) {
  EXPECT_FALSE(RunSetOption(engine, "OwnBook false"));
  EXPECT_TRUE(options.ownBook);
  EXPECT_TRUE(switches.openbook);
  engine.protocol = &Uci;
  EXPECT_TRUE(RunSetOption(engine, "name OwnBook value false"));
  EXPECT_FALSE(options.ownBook);
  EXPECT_FALSE(switches.openbook);
  EXPECT_TRUE(RunSetOption(engine, "name UCI_Variant value Xiangqi"));
  EXPECT_TRUE(RunSetOption(engine, "name UCI_Variant value chess"));
  EXPECT_EQ(Printed(), "info string option UCI_Variant knows only xiangqi, not \"chess\"\n");
}

TEST_F(SetOption, OptionsTakeEffect) {
  RunSetOption(engine, "Hash 64");
  EXPECT_EQ(table.bucketCount, 64 * BucketsPerMegabyte);
  RunSetOption(engine, "name Hash value 100");  // not a power of two: the largest table that fits
  EXPECT_EQ(table.bucketCount, 64 * BucketsPerMegabyte);
  EXPECT_EQ(table.indexMask, table.bucketCount - 1);

  RunSetOption(engine, "NullMove Reduction 3");
  EXPECT_EQ(switches.nullmoveReduction, 3);
  RunSetOption(engine, "History Pruning false");
  EXPECT_FALSE(switches.history);
  RunSetOption(engine, "History Pruning true");
  EXPECT_TRUE(switches.history);
  RunSetOption(engine, "name MultiPV value 4");
  EXPECT_EQ(switches.multiPv, 4);

  // A worker for each thread, the main one kept.
  const Worker* main = &MainWorker(engine);
  RunSetOption(engine, "Threads 3");
  ASSERT_EQ(engine.workers.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(engine.workers[i].index, i);
  RunSetOption(engine, "name Threads value 1");
  EXPECT_EQ(engine.workers.size(), 1u);
  EXPECT_EQ(&MainWorker(engine), main);
}

TEST_F(SetOption, TheTableSizeAndThreadsChangeOnlyOnceTheSearchHasEnded) {
  BeginSearch(engine.manager.status, SearchMode::Thinking);
  RunSetOption(engine, "Hash 32");
  RunSetOption(engine, "name Threads value 4");
  EXPECT_EQ(table.bucketCount, 16 * BucketsPerMegabyte);
  EXPECT_EQ(engine.workers.size(), 1u);
  EXPECT_EQ(options.hashMegabytes, 32) << "the value is held at once";
  EndSearch(engine.manager.status);
  ApplyDeferredOptions(engine);
  EXPECT_EQ(table.bucketCount, 32 * BucketsPerMegabyte);
  EXPECT_EQ(engine.workers.size(), 4u);
}

TEST_F(SetOption, NewGameEmptiesTheTable) {
  const ZobristKey key{0x12345678u, 0x9abcdefu};
  StoreHash(table, ExactScore, 10, 5, static_cast<Move>(0x3344), key);
  ASSERT_NE(ProbeHashMove(table, key), NoMove);
  RunSetOption(engine, "newgame");
  EXPECT_EQ(ProbeHashMove(table, key), NoMove);
}

TEST_F(SetOption, BadValuesAreRefusedWithALine) {
  RunSetOption(engine, "Hash lots");
  RunSetOption(engine, "name NullMove Reduction value");
  RunSetOption(engine, "BookFile");
  EXPECT_EQ(options.hashMegabytes, 16);
  EXPECT_EQ(options.nullMoveReduction, 2);
  EXPECT_EQ(options.bookFile, "book.dat");
  EXPECT_EQ(Printed(),
            "option Hash takes a number from 4 to 1024, not \"lots\"\n"
            "option NullMove Reduction takes a number from 1 to 3, not \"\"\n"
            "option BookFile takes a file name\n");
}

TEST_F(SetOption, UnknownOptionsAndLoadbookPrintNothing) {
  for (const char* argument : {"name Hash Size value 4", "Hashes 8", "loadbook", "LoadBook", ""})
    RunSetOption(engine, argument);
  EXPECT_EQ(options.hashMegabytes, 16);
  EXPECT_EQ(Printed(), "");
}

}  // namespace
