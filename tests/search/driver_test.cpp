// The search driver in process: what ends a search, and what it reports when
// it ends before it has a best move of its own.

#include <algorithm>
#include <string>
#include <vector>

#include "driver_fixture.h"
#include "movegen/legality.h"
#include "search/driver.h"
#include "search/limits.h"
#include "search/status.h"
#include "shell/go.h"
#include "shell/position_command.h"
#include "timing/budget.h"

namespace {

constexpr const char* StartPosition = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";
// Red mates at once with h6h9.
constexpr const char* MateInOne = "2bnk2n1/4a4/5a2r/6pR1/c2P4p/P2C4P/r2R2P2/3A1pN1B/9/1NBAK4 w";

bool Contains(const std::vector<std::string>& lines, const std::string& wanted) {
  return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

bool AnyStartsWith(const std::vector<std::string>& lines, const std::string& prefix) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.starts_with(prefix); });
}

using SearchDriverTest = DriverTest;

TEST_F(SearchDriverTest, StopBeforeAnyBestMoveReportsTheFirstOrderedRootMove) {
  LoadGamePosition(StartPosition);
  SearchLimits limits{};
  limits.mode = SearchMode::Analysing;
  PrepareSearch(engine, limits);
  OnStop(engine.manager.status);
  worker.nodeCountdown = 2;  // the first check comes inside the first root move
  RunSearch(engine);

  std::vector<std::string> lines = TakeOutput();
  ASSERT_FALSE(lines.empty());
  EXPECT_FALSE(AnyStartsWith(lines, "info depth 1 seldepth")) << "a root move raised alpha before the stop";
  const Move first = worker.rootMoves.moves[0];
  EXPECT_TRUE(IsLegalInPosition(first, gamePosition));
  EXPECT_EQ(lines.back(), "bestmove " + MoveText(first));
}

// "stop", or a clock that runs out, ends the easy-move test at its next
// check; iteration 1 then starts from the root position and ends at its
// first check, with a legal move.
TEST_F(SearchDriverTest, StopOrTimeDuringTheEasyMoveTestEndsItAndTheFirstIteration) {
  for (const bool outOfTime : {false, true}) {
    SCOPED_TRACE(outOfTime ? "out of time" : "stop");
    LoadGamePosition(StartPosition);
    SearchLimits limits{};
    SetTimeBudget(limits, 300, 30, -1, 0);  // a clock: the easy-move test runs
    if (outOfTime) limits.targetTime = limits.maxTime = 0;
    PrepareSearch(engine, limits);
    if (!outOfTime) OnStop(engine.manager.status);
    worker.nodeCountdown = 1;  // the first check comes inside the easy-move test
    RunSearch(engine);

    std::vector<std::string> lines = TakeOutput();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_FALSE(engine.manager.time.easyMove);
    EXPECT_TRUE(lines[outOfTime ? 2 : 0].starts_with("easy search time is ")) << lines[0];
    EXPECT_TRUE(Contains(lines, "info depth 1"));
    EXPECT_FALSE(Contains(lines, "info depth 2"));
    ASSERT_TRUE(lines.back().starts_with("bestmove "));
    EXPECT_TRUE(IsLegalInPosition(worker.bestMove, gamePosition));
    // Each rule that fired printed its line once, not at every check.
    EXPECT_LE(std::count(lines.begin(), lines.end(), "stop for time limit 2"), 1);
  }
}

TEST_F(SearchDriverTest, MateFoundEndsEvenAnInfiniteSearchWhoseAnswerWaitsForStop) {
  LoadGamePosition(MateInOne);
  Send("status");
  Send("stop");
  Go(engine, "infinite");
  std::vector<std::string> lines = TakeOutput();
  // The search ended by itself; the lines read while it waited came after.
  EXPECT_EQ(lines.end()[-3], "busy");
  auto stop = std::find(lines.begin(), lines.end(), "stop for get mate move");
  ASSERT_NE(stop, lines.end());
  EXPECT_TRUE(stop[-1].starts_with("info depth 1 seldepth ")) << stop[-1];
  EXPECT_NE(stop[-1].find(" score 2999 "), std::string::npos) << stop[-1];
  EXPECT_EQ(lines.back(), "bestmove h6h9");
}

}  // namespace
