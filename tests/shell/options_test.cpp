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

// Passes "setoption" arguments straight to RunSetOption on an engine record inside the test
// process, with no engine program started. The fixture gives each test a fresh record with an
// allocated table and sends the engine's output to a temporary file, which Printed reads back. An
// accepted value shows up in up to three places: the options record, the search switches, and the
// table or workers built from it. The tests compare these with the text printed, or with its
// absence. The output file is shared by the calls within a test and is rewound, not truncated, so
// its older text matters to exact comparisons.
class SetOption : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AllocateHash(engine.table));
    output = std::tmpfile();
    SetOutputStream(output);
  }
  void TearDown() override {
    // The output goes back to stdout before the file is closed, so that nothing can be printed to
    // a closed stream.
    SetOutputStream(stdout);
    std::fclose(output);
    FreeHash(engine.table);
  }
  // What the engine printed since SetUp.
  std::string Printed() {
    std::string text;
    // Rewinding is also what allows the change from writing to reading on one stream. The loop
    // then leaves the position at the end of the file, so later output is appended unless the test
    // rewinds first.
    std::rewind(output);
    for (int c; (c = std::fgetc(output)) != EOF;) text += static_cast<char>(c);
    return text;
  }

  std::FILE* output = nullptr;
  // Must stay declared above the references below: members are initialized in declaration order,
  // and all of those are bound to parts of this record.
  std::unique_ptr<ShellEngine> engineRecord = std::make_unique<ShellEngine>();
  ShellEngine& engine = *engineRecord;
  EngineOptions& options = engine.options;
  TranspositionTable& table = engine.table;
  SearchSwitches& switches = engine.switches;
};

// 1048576 / 32 = 32768, so a table of 16 megabytes is expected to have 524288 buckets and one of
// 64 megabytes 2097152.
constexpr std::uint32_t BucketsPerMegabyte = (1 << 20) / 32;

// The field an option sets and the value it must hold afterwards.
using Field = std::variant<int EngineOptions::*, bool EngineOptions::*, std::string EngineOptions::*>;
using Value = std::variant<int, bool, std::string>;

// Field and Value list int, bool and string in the same order. Comparing two Values compares the
// kind held before the content, so an int 0 does not pass for false.
struct OptionCase {
  const char* argument;
  Field field;
  Value value;
};

Value ValueOf(const EngineOptions& options, const Field& field) {
  // The lambda is instantiated for each of the three member pointer types. It wraps the result in
  // a Value because std::visit needs one return type for all alternatives.
  return std::visit([&](auto member) { return Value(options.*member); }, field);
}

using O = EngineOptions;

TEST_F(SetOption, BothFormsSetTheNamedOption) {
  // The cases run in order on one engine and build on each other. Each value differs from the one
  // its option held before, so an argument that was accepted but had no effect would fail: Hash
  // goes 64, 8, 32, 4, 1024, 4. The short form has no word between name and value, so "NullMove
  // Reduction 3" must be split after a name that itself contains a blank.
  const OptionCase cases[] = {
      {"Hash 64", &O::hashMegabytes, 64},
      {"hash 8", &O::hashMegabytes, 8},
      {"name Hash value 32", &O::hashMegabytes, 32},
      {"NAME HASH VALUE 4", &O::hashMegabytes, 4},
      {"Hash 1024", &O::hashMegabytes, 1024},
      {"Hash 4", &O::hashMegabytes, 4},
      {"NullMove Reduction 3", &O::nullMoveReduction, 3},
      {"name nullmove reduction value 1", &O::nullMoveReduction, 1},
      {"History Pruning false", &O::historyPruning, false},
      {"History Pruning ON", &O::historyPruning, true},
      {"name History Pruning value 0", &O::historyPruning, false},
      {"name History Pruning value Yes", &O::historyPruning, true},
      {"name History Pruning value off", &O::historyPruning, false},
      {"name Ponder value true", &O::ponder, true},
      {"Ponder no", &O::ponder, false},
      {"BookFile Books/My Book.DAT", &O::bookFile, std::string("Books/My Book.DAT")},  // letter case and blanks kept
      {"name BookFile value openings.dat  ", &O::bookFile, std::string("openings.dat")},
      {"Move Overhead 250", &O::moveOverheadMilliseconds, 250},
      {"name move overhead value 0", &O::moveOverheadMilliseconds, 0},
      {"name Move Overhead value 5000", &O::moveOverheadMilliseconds, 5000},
      {"MultiPV 3", &O::multiPv, 3},
      {"name multipv value 128", &O::multiPv, 128},
      {"MULTIPV 1", &O::multiPv, 1},
      {"Threads 4", &O::threads, 4},
      {"name threads value 12", &O::threads, 12},
      {"Threads 1", &O::threads, 1},
      {"Style strong", &O::style, 1},
      {"name style value CLASSIC", &O::style, 0},
      {"name Style value Strong", &O::style, 1},
      {"style classic", &O::style, 0},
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
  EXPECT_EQ(Printed(), "no option named OwnBook\n");
  // The next message overwrites the first one from the start of the file. It is the longer of the
  // two, so nothing of the old line is left behind it and the exact comparison below holds.
  std::rewind(output);
  engine.protocol = &Uci;
  EXPECT_TRUE(RunSetOption(engine, "name OwnBook value false"));
  EXPECT_FALSE(options.ownBook);
  EXPECT_FALSE(switches.openbook);
  EXPECT_TRUE(RunSetOption(engine, "name UCI_Variant value Xiangqi"));
  // The result tells whether the name was known, not whether the value was taken: "chess" is
  // refused with a message and still returns true, while OwnBook under the first protocol returned
  // false.
  EXPECT_TRUE(RunSetOption(engine, "name UCI_Variant value chess"));
  EXPECT_EQ(Printed(), "info string option UCI_Variant knows only xiangqi, not \"chess\"\n");
}

TEST_F(SetOption, OptionsTakeEffect) {
  RunSetOption(engine, "Hash 64");
  EXPECT_EQ(table.bucketCount, 64 * BucketsPerMegabyte);
  RunSetOption(engine, "name Hash value 100");  // not a power of two: the largest table that fits
  EXPECT_EQ(table.bucketCount, 64 * BucketsPerMegabyte);
  // The mask works as a remainder only for a power of two: with 2097152 buckets it is 2097151, and
  // a key masked with it stays below the bucket count.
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
  // An assertion that ends the test, since the loop below would otherwise index workers that do
  // not exist.
  ASSERT_EQ(engine.workers.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(engine.workers[i].index, i);
  RunSetOption(engine, "name Threads value 1");
  EXPECT_EQ(engine.workers.size(), 1u);
  // Compares addresses: going from one worker to three and back must not move or rebuild the
  // first, or a pointer to it held elsewhere would dangle.
  EXPECT_EQ(&MainWorker(engine), main);
}

TEST_F(SetOption, TheTableSizeAndThreadsChangeOnlyOnceTheSearchHasEnded) {
  // No "go" is given here; marking the status as searching is enough to make RunSetOption postpone
  // the changes to the table and the workers, which a running search would be using.
  BeginSearch(engine.manager.status, SearchMode::Thinking);
  RunSetOption(engine, "Hash 32");
  RunSetOption(engine, "name Threads value 4");
  EXPECT_EQ(table.bucketCount, 16 * BucketsPerMegabyte);
  EXPECT_EQ(engine.workers.size(), 1u);
  EXPECT_EQ(options.hashMegabytes, 32) << "the value is held at once";
  EndSearch(engine.manager.status);
  // Called after EndSearch, and by the test itself: it brings the table and the workers up to the
  // values already held in the options, here 32 megabytes and 4 threads.
  ApplyDeferredOptions(engine);
  EXPECT_EQ(table.bucketCount, 32 * BucketsPerMegabyte);
  EXPECT_EQ(engine.workers.size(), 4u);
}

TEST_F(SetOption, NewGameEmptiesTheTable) {
  const ZobristKey key{0x12345678u, 0x9abcdefu};
  StoreHash(table, ExactScore, 10, 5, static_cast<Move>(0x3344), key);
  // Shows that the move was really stored; otherwise the last check would pass on a table that had
  // been empty all along.
  ASSERT_NE(ProbeHashMove(table, key), NoMove);
  RunSetOption(engine, "newgame");
  EXPECT_EQ(ProbeHashMove(table, key), NoMove);
}

// A value out of range or of the wrong kind, and a name that is no option,
// get one line each and leave every option as it was, in both forms and both
// protocols: UCCI's handshake, which names the values, reads the same after.
TEST_F(SetOption, RefusedValuesAndUnknownNamesLeaveTheOptions) {
  const struct {
    const char* argument;
    bool uci;
    const char* printed;
  } cases[] = {
      {"Hash 99999", false, "option Hash takes a number from 4 to 1024, not \"99999\""},
      {"name Hash value 2", false, "option Hash takes a number from 4 to 1024, not \"2\""},
      {"name Hash value 99999999999999999999", true,
       "info string option Hash takes a number from 4 to 1024, not \"99999999999999999999\""},
      {"Hash lots", false, "option Hash takes a number from 4 to 1024, not \"lots\""},
      {"name Hash value 64MB", true, "info string option Hash takes a number from 4 to 1024, not \"64MB\""},
      {"Threads 1000", false, "option Threads takes a number from 1 to 256, not \"1000\""},
      {"name Threads value 0", true, "info string option Threads takes a number from 1 to 256, not \"0\""},
      {"MultiPV 0", false, "option MultiPV takes a number from 1 to 128, not \"0\""},
      {"name MultiPV value -3", true, "info string option MultiPV takes a number from 1 to 128, not \"-3\""},
      {"name Move Overhead value 9000", false, "option Move Overhead takes a number from 0 to 5000, not \"9000\""},
      {"name NullMove Reduction value", true, "info string option NullMove Reduction takes a number from 1 to 3, not \"\""},
      {"History Pruning maybe", false, "option History Pruning takes true or false, not \"maybe\""},
      {"name History Pruning value 2", true, "info string option History Pruning takes true or false, not \"2\""},
      {"name Ponder value", false, "option Ponder takes true or false, not \"\""},
      {"name OwnBook value maybe", true, "info string option OwnBook takes true or false, not \"maybe\""},
      {"BookFile", false, "option BookFile takes a file name"},
      {"Style fast", false, "option Style takes classic or strong, not \"fast\""},
      {"name Style value strong play", true, "info string option Style takes classic or strong, not \"strong play\""},
      {"name Style value", false, "option Style takes classic or strong, not \"\""},
      {"name Foo value 3", false, "no option named Foo"},
      {"name Foo value 3", true, "info string no option named Foo"},
      {"Move Overhed 100", false, "no option named Move Overhed"},
      {"Hashes 8", true, "info string no option named Hashes"},
      {"name Hash Size value 4", false, "no option named Hash Size"},
      {"name OwnBook value false", false, "no option named OwnBook"},  // not an option of UCCI
      {"", false, "setoption needs the name of an option"},
      {"name value 3", true, "info string setoption needs the name of an option"},
  };
  PrintOptions(engine);
  // The listing before any refusal, against which the listing after each case is compared as a
  // whole.
  const std::string values = Printed();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    // Writes the message over the start of the old listing. The rest of that listing stays behind
    // it in the file, which is why only the text up to the first line break is compared with the
    // expected message.
    std::rewind(output);
    engine.protocol = c.uci ? &Uci : &Ucci;
    RunSetOption(engine, c.argument);
    // The listing is compared in one protocol, so UCCI is restored before the options are printed
    // again, also after a UCI case.
    engine.protocol = &Ucci;
    std::string printed = Printed();
    // The new listing covers the message and the remains of the old one. With unchanged options it
    // has the same length as the first, so the whole file equals it again.
    std::rewind(output);
    PrintOptions(engine);
    const std::string shown = Printed();
    EXPECT_EQ(printed.substr(0, printed.find('\n')), c.printed);
    EXPECT_EQ(shown, values) << "an option changed";
    EXPECT_TRUE(options.ownBook);
    EXPECT_EQ(table.bucketCount, 16 * BucketsPerMegabyte);
    EXPECT_EQ(engine.workers.size(), 1u);
  }
}

TEST_F(SetOption, LoadbookAndNewgamePrintNothing) {
  // These words are actions without a value, yet they return true like a known option, and in any
  // letter case.
  for (const char* argument : {"loadbook", "LoadBook", "newgame"}) EXPECT_TRUE(RunSetOption(engine, argument));
  EXPECT_EQ(Printed(), "");
}

}  // namespace
