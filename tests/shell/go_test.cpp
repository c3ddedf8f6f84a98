// The go command: its arguments, its messages and the limits it sets. The
// game position has no legal move, so every accepted "go" ends right after
// setting the limits, with the one line that says so.

#include <string>
#include <utility>
#include <vector>

#include "driver_fixture.h"
#include "search/limits.h"
#include "search/status.h"
#include "shell/go.h"
#include "shell/options.h"
#include "shell/uci.h"

namespace {

// Red is mated: the search stops before it starts.
constexpr const char* NoLegalMove = "9/3c5/3nk4/9/9/1r7/9/9/3K5/9 w";
constexpr const char* NoLegalMoveLine = "nobestmove for no legal move";

class GoTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    LoadGamePosition(NoLegalMove);
  }
  // A "go" as an engine that speaks UCI reads it.
  void UciGo(const char* argument) {
    engine.protocol = &Uci;
    Go(engine, argument);
    engine.protocol = &Ucci;
  }
};

struct LimitsCase {
  const char* argument;
  bool depthLimited;
  int depthLimit;
  bool timeLimited;
  double targetTime;  // checked when timeLimited
  double maxTime;     // checked when timeLimited and clockMode
  bool clockMode;
  bool waits;  // pondering or analysing: stops and answer wait
  bool ponders;
};

const LimitsCase LimitsCases[] = {
    // argument                          depth  limit time   target max     clock  wait   ponder
    {"",                                 false, 0,  false, 0,     0,      false, true,  false},
    {"depth 5",                          true,  5,  false, 0,     0,      false, false, false},
    {"depth 64",                         true,  64, false, 0,     0,      false, false, false},
    {"depth   7",                        true,  7,  false, 0,     0,      false, false, false},
    {"infinite depth 3",                 true,  3,  false, 0,     0,      false, false, false},
    {"depth 3 infinite",                 true,  3,  false, 0,     0,      false, false, false},
    {"infinite",                         false, 0,  false, 0,     0,      false, true,  false},
    // A time keeps its reserve (30 ms, or 2% of it from 1.5 s on) off the budget.
    {"time 30",                          false, 0,  true,  29.4,  0,      false, false, false},
    {"time 300 movestogo 30",            false, 0,  true,  10,    25,     true,  false, false},
    {"time 10 movestogo 1",              false, 0,  true,  9.8,   9.8,    true,  false, false},
    {"time 1 movestogo 1",               false, 0,  true,  0.97,  0.97,   true,  false, false},
    // The increment's budgets less the default overhead of 100 ms.
    {"time 300 increment 5",             false, 0,  true,  19.65, 49.275, true,  false, false},
    {"time 5 movestogo 40 increment 0",  false, 0,  true,  0.25,  0.625,  true,  false, false},
    // The increment forces 20 moves to go: the 5 has no effect.
    {"time 300 movestogo 5 increment 2", false, 0,  true,  16.8,  42.15,  true,  false, false},
    // Sudden death: 50 moves planned, each paying the overhead: (10 - 5) / 50.
    {"time 10 increment 0",              false, 0,  true,  0.1,   0.25,   true,  false, false},
    {"ponder time 30",                   false, 0,  true,  29.4,  0,      false, true,  true},
    // An empty clock asks for a move at once, whatever the depth: a time of
    // 0, or clock words without a time.
    {"time 0",                           false, 0,  true,  0,     0,      false, false, false},
    {"time 0 increment 1",               false, 0,  true,  0,     0,      false, false, false},
    {"movestogo 1",                      false, 0,  true,  0,     0,      false, false, false},
    {"increment 0",                      false, 0,  true,  0,     0,      false, false, false},
    {"depth 6 increment 5",              false, 0,  true,  0,     0,      false, false, false},
    {"depth 10 time 0",                  false, 0,  true,  0,     0,      false, false, false},
    {"ponder time 0 increment 1",        false, 0,  true,  0,     0,      false, true,  true},
    // A clock that ran below 0 while the front end waited is empty too: an
    // adapter sends such a time with "go ponder", and a refusal would leave
    // the game without a move.
    {"time -5",                          false, 0,  true,  0,     0,      false, false, false},
    {"ponder time -1018 increment 1",    false, 0,  true,  0,     0,      false, true,  true},
    {"wtime -1 btime 1000",              false, 0,  true,  0,     0,      false, false, false},
    // UCI's words: "movetime" is this move's time in milliseconds; the side
    // to move's clock (red's "wtime" and "winc" here) is always a clock,
    // sudden death without an increment or a moves-to-go count.
    {"movetime 1000",                    false, 0,  true,  0.97,  0,      false, false, false},
    {"movetime 0",                       false, 0,  true,  0,     0,      false, false, false},
    {"wtime 10000 btime 5000",           false, 0,  true,  0.1,   0.25,   true,  false, false},
    {"btime 5000 wtime 10000 winc 1000 binc 9000", false, 0, true, 1.35, 3.525, true, false, false},
    {"wtime 60000 movestogo 30",         false, 0,  true,  2,     5,      true,  false, false},
    {"btime 10000",                      false, 0,  true,  0,     0,      false, false, false},
    // UCCI's own time and increment win where both stand.
    {"time 30 wtime 1000",               false, 0,  true,  29.4,  0,      false, false, false},
    {"wtime 1000 time 10 increment 0 winc 5000", false, 0, true, 0.1, 0.25, true, false, false},
    // The opponent's clock and a draw offer are read and left unused.
    {"time 30 opptime 20 oppmovestogo 3 oppincrement 1 draw", false, 0, true, 29.4, 0, false, false, false},
};

TEST_F(GoTest, SetsTheLimitsOfItsArguments) {
  for (const LimitsCase& c : LimitsCases) {
    SCOPED_TRACE(c.argument);
    if (c.waits) Send("stop");  // pondering and analysis answer only then
    Go(engine, c.argument);
    EXPECT_EQ(TakeOutput(), std::vector<std::string>{NoLegalMoveLine});
    EXPECT_EQ(engine.manager.limits.depthLimited, c.depthLimited);
    if (c.depthLimited) {
      EXPECT_EQ(engine.manager.limits.depthLimit, c.depthLimit);
    }
    EXPECT_EQ(engine.manager.limits.timeLimited, c.timeLimited);
    if (c.timeLimited) {
      EXPECT_DOUBLE_EQ(engine.manager.limits.targetTime, c.targetTime);
    }
    if (c.timeLimited && c.clockMode) {
      EXPECT_DOUBLE_EQ(engine.manager.limits.maxTime, c.maxTime);
    }
    EXPECT_EQ(engine.manager.limits.clockMode, c.clockMode);
    EXPECT_EQ(engine.manager.limits.mode != SearchMode::Thinking, c.waits);
    EXPECT_EQ(engine.manager.limits.mode == SearchMode::Pondering, c.ponders);
    EXPECT_FALSE(IsSearching(engine.manager.status));
  }
}

// A number that cannot be meant (a count, a move time or an increment
// below 0, a word where the number belongs) is refused at once with its
// reason and the protocol's no-move answer, in both protocols: never read
// as no limit or depth 0. UCI reads neither "time" nor "increment", UCCI
// not "mate".
constexpr unsigned InUcci = 1, InUci = 2, InBoth = InUcci | InUci;

const struct NotMeantCase {
  const char* argument;
  unsigned protocols;
  const char* reason;
} NotMeantCases[] = {
    {"movetime -5",               InBoth, "go movetime cannot be below 0"},
    {"wtime 1000 winc -1",        InBoth, "go winc cannot be below 0"},
    {"binc -1000 wtime 1000",     InBoth, "go binc cannot be below 0"},
    {"nodes -5",                  InBoth, "go nodes cannot be below 0"},
    {"time 10 increment -2",      InUcci, "go increment cannot be below 0"},
    {"depth -1",                  InUci,  "go depth takes a number of plies from 0 to 64"},
    {"movestogo -3 wtime 1000",   InUci,  "go movestogo cannot be below 0"},
    {"depth x",                   InBoth, "go depth needs a number of plies, not \"x\""},
    {"depth infinite",            InBoth, "go depth needs a number of plies, not \"infinite\""},
    {"depth 3x",                  InBoth, "go depth needs a number of plies, not \"3x\""},
    {"movetime soon",             InBoth, "go movetime needs a number of milliseconds, not \"soon\""},
    {"wtime abc btime 1000",      InBoth, "go wtime needs a number of milliseconds, not \"abc\""},
    {"wtime 1000 btime 1.5",      InBoth, "go btime needs a number of milliseconds, not \"1.5\""},
    {"wtime 1000 winc 1s",        InBoth, "go winc needs a number of milliseconds, not \"1s\""},
    {"wtime 1000 binc -",         InBoth, "go binc needs a number of milliseconds, not \"-\""},
    {"wtime 1000 movestogo ten",  InBoth, "go movestogo needs a number of moves, not \"ten\""},
    {"nodes many",                InBoth, "go nodes needs a number of nodes, not \"many\""},
    {"time x",                    InUcci, "go time needs a number of seconds, not \"x\""},
    {"time 10 increment ponder",  InUcci, "go increment needs a number of seconds, not \"ponder\""},
    {"mate x",                    InUci,  "go mate needs a number of moves, not \"x\""},
};

TEST_F(GoTest, NumbersThatCannotBeMeantAreRefusedAtOnce) {
  for (const NotMeantCase& c : NotMeantCases) {
    for (const bool uci : {false, true}) {
      if ((c.protocols & (uci ? InUci : InUcci)) == 0) continue;
      SCOPED_TRACE(std::string(c.argument) + (uci ? " (UCI)" : " (UCCI)"));
      OnStop(engine.manager.status);
      if (uci)
        UciGo(c.argument);
      else
        Go(engine, c.argument);
      const std::vector<std::string> refusal =
          uci ? std::vector<std::string>{std::string("info string ") + c.reason, "bestmove (none)"}
              : std::vector<std::string>{c.reason, "nobestmove"};
      EXPECT_EQ(TakeOutput(), refusal);
      EXPECT_TRUE(engine.manager.status.stopRequested);  // no search began
    }
  }
}

// The zeros the engine defines keep their meaning: an empty clock answers
// now, depth 0 gives the static evaluation, nodes 0 a search of no nodes.
TEST_F(GoTest, ZerosKeepTheirMeaning) {
  Go(engine, "movetime 0");
  TakeOutput();
  EXPECT_TRUE(engine.manager.limits.timeLimited);
  EXPECT_EQ(engine.manager.limits.targetTime, 0);
  Go(engine, "nodes 0");
  TakeOutput();
  EXPECT_TRUE(engine.manager.limits.nodeLimited);
  EXPECT_EQ(engine.manager.limits.nodeLimit, 0u);
  Go(engine, "depth 0");
  const std::vector<std::string> lines = TakeOutput();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].starts_with("info score ")) << lines[0];
  EXPECT_EQ(lines[1], "nobestmove");
}

// The style is the option's value when the search starts: every worker takes
// it from the limits, which a later "setoption" leaves alone.
TEST_F(GoTest, TheStyleIsReadWhenTheSearchStarts) {
  EXPECT_EQ(engine.options.style, 0);
  Go(engine, "depth 3");
  EXPECT_EQ(engine.manager.limits.style, SearchStyle::Classic);
  ASSERT_TRUE(RunSetOption(engine, "Style strong"));
  Go(engine, "depth 3");
  EXPECT_EQ(engine.manager.limits.style, SearchStyle::Strong);
  EXPECT_EQ(MainWorker(engine).style, SearchStyle::Strong);
  ASSERT_TRUE(RunSetOption(engine, "name Style value classic"));
  EXPECT_EQ(engine.manager.limits.style, SearchStyle::Strong) << "the last search keeps its style";
  Go(engine, "depth 3");
  EXPECT_EQ(MainWorker(engine).style, SearchStyle::Classic);
  TakeOutput();
}

TEST_F(GoTest, ClearsAnEarlierStopRequest) {
  OnStop(engine.manager.status);
  Go(engine, "depth 3");
  EXPECT_FALSE(engine.manager.status.stopRequested);
}

struct RefusedCase {
  const char* argument;
  const char* message;
};

// "搜索深度不能小于0或者大于64", "go depth命令后面无深度参数", ... in GBK.
constexpr const char* DepthRange =
    "\xcb\xd1\xcb\xf7\xc9\xee\xb6\xc8\xb2\xbb\xc4\xdc\xd0\xa1\xd3\xda" "0\xbb\xf2\xd5\xdf\xb4\xf3\xd3\xda" "64";
constexpr const char* DepthMissing = "go depth\xc3\xfc\xc1\xee\xba\xf3\xc3\xe6\xce\xde\xc9\xee\xb6\xc8\xb2\xce\xca\xfd";

const RefusedCase RefusedCases[] = {
    {"depth 65", DepthRange},
    {"depth -1", DepthRange},
    {"depth 99999999999", DepthRange},
    {"time 30 depth", DepthMissing},
    {"movestogo", "go movestogo\xc3\xfc\xc1\xee\xba\xf3\xc3\xe6\xce\xde\xc9\xee\xb6\xc8\xb2\xce\xca\xfd"},
    {"movestogo -3", "movestogo\xb2\xbb\xc4\xdc\xd0\xa1\xd3\xda" "0"},
    {"time", "go time\xc3\xfc\xc1\xee\xba\xf3\xc3\xe6\xce\xde\xc9\xee\xb6\xc8\xb2\xce\xca\xfd"},
    {"time 60 increment ", "go increment\xc3\xfc\xc1\xee\xba\xf3\xc3\xe6\xce\xde\xca\xb1\xbc\xe4\xb2\xce\xca\xfd"},
    {"nodes", "go nodes needs a number of nodes"},
};

TEST_F(GoTest, RefusedArgumentPrintsOneMessageAndLeavesTheLimits) {
  for (const RefusedCase& c : RefusedCases) {
    SCOPED_TRACE(c.argument);
    engine.manager.limits.depthLimited = true;
    engine.manager.limits.depthLimit = 42;
    OnStop(engine.manager.status);
    Go(engine, c.argument);
    // The front end learns at once that no move is coming.
    EXPECT_EQ(TakeOutput(), (std::vector<std::string>{c.message, "nobestmove"}));
    EXPECT_TRUE(engine.manager.limits.depthLimited);
    EXPECT_EQ(engine.manager.limits.depthLimit, 42);
    EXPECT_TRUE(engine.manager.status.stopRequested);  // no search began
  }
}

TEST_F(GoTest, UnknownTokenIsReportedAndSkipped) {
  Go(engine, "foo depth 3 depth\t2");
  EXPECT_EQ(TakeOutput(), (std::vector<std::string>{"unknown command:foo", "unknown command:depth\t2",
                                                     NoLegalMoveLine}));
  EXPECT_TRUE(engine.manager.limits.depthLimited);
  EXPECT_EQ(engine.manager.limits.depthLimit, 3);
}

TEST_F(GoTest, NodesSetsANodeLimit) {
  for (const auto& [argument, limit] : {std::pair{"nodes 5000", 5000ull}, std::pair{"nodes +7", 7ull}}) {
    SCOPED_TRACE(argument);
    Go(engine, argument);
    EXPECT_EQ(TakeOutput(), std::vector<std::string>{NoLegalMoveLine});
    EXPECT_TRUE(engine.manager.limits.nodeLimited);
    EXPECT_EQ(engine.manager.limits.nodeLimit, limit);
    EXPECT_EQ(engine.manager.limits.mode, SearchMode::Thinking);
  }
}

// UCI's own words: "mate N" searches 2N - 1 plies at most, "searchmoves"
// keeps the root to its moves, and UCCI's words are not UCI's.
TEST_F(GoTest, UciMateAndSearchMovesSetTheirLimits) {
  const struct {
    const char* argument;
    int depthLimit;
  } cases[] = {{"mate 2", 3}, {"mate 1", 1}, {"mate 3 depth 2", 2}, {"depth 4 mate 9", 4}, {"mate 40", 64}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    UciGo(c.argument);
    TakeOutput();
    EXPECT_TRUE(engine.manager.limits.depthLimited);
    EXPECT_EQ(engine.manager.limits.depthLimit, c.depthLimit);
  }
  LoadGamePosition("rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w");
  UciGo("searchmoves h2e2 b0c2 depth 1");  // a word after the moves ends them
  TakeOutput();
  ASSERT_EQ(engine.manager.limits.searchMoves.count, 2);
  EXPECT_EQ(MoveText(engine.manager.limits.searchMoves.moves[0]), "h2e2");
  EXPECT_EQ(MoveText(engine.manager.limits.searchMoves.moves[1]), "b0c2");
  Go(engine, "depth 1");
  TakeOutput();
  EXPECT_EQ(engine.manager.limits.searchMoves.count, 0) << "every go sets its own";
}

TEST_F(GoTest, InUciTheWordsOfUcciAreUnknown) {
  UciGo("time 30 depth 2");
  const std::vector<std::string> lines = TakeOutput();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "info string go: unknown word \"time\" skipped");
  EXPECT_FALSE(engine.manager.limits.timeLimited);
  EXPECT_EQ(engine.manager.limits.depthLimit, 2);
}

}  // namespace
