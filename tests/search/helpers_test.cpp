// The search on several threads: the helpers search beside the main worker
// and never print; the answer is the main worker's (in the strong style the
// deepest completed result of any thread), given once every helper has
// stopped, and the node counts are those of all workers.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "board/score.h"
#include "driver_fixture.h"
#include "search/driver.h"
#include "search/helpers.h"
#include "search/manager.h"
#include "search/style.h"
#include "movegen/legality.h"
#include "shell/go.h"

namespace {

constexpr const char* MiddleGame = "2bk1a2r/4a3r/2nCb4/p7p/4p1p1P/2p2NPC1/P6c1/2R6/4A2R1/1NB1KAB2 b";

struct ThreadedCase {
  const char* name;
  const char* go;
  std::vector<std::string> sentFirst;  // read at the search's first check
  int style = 0;                       // the option Style: 0 classic, 1 strong
};

// Every line's node count, from the first to the final statistics, is the
// total so far: none is below the one before.
void ExpectCountsNeverFall(const std::vector<std::string>& lines) {
  long long previous = 0;
  for (const std::string& line : lines) {
    const std::size_t at = line.find(" nodes ");
    if (at == std::string::npos) continue;
    const long long count = std::atoll(line.c_str() + at + 7);
    EXPECT_GE(count, previous) << line;
    previous = count;
  }
}

class ThreadedSearch : public DriverTest, public testing::WithParamInterface<ThreadedCase> {};

TEST_P(ThreadedSearch, AnswersOnceWithTheMainWorkersMoveCountingAllNodes) {
  const ThreadedCase& c = GetParam();
  LoadGamePosition(MiddleGame);
  SetThreadCount(engine, 4);
  engine.options.style = c.style;
  for (const std::string& line : c.sentFirst) Send(line);
  Go(engine, c.go);

  const std::vector<std::string> lines = TakeOutput();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("bestmove"); }),
            1);
  const std::string answer = lines.back();
  EXPECT_EQ(BestMoveOf(answer), MoveText(worker.bestMove)) << answer;
  EXPECT_TRUE(IsLegalMoveText(gamePosition, BestMoveOf(answer))) << answer;

  // Only the main worker reports: every iteration it started is announced once.
  for (int depth = 1; depth <= 3; ++depth) {
    const std::string start = "info depth " + std::to_string(depth);
    EXPECT_LE(std::count(lines.begin(), lines.end(), start), 1) << start;
  }

  // The final statistics count every worker's nodes; each helper searched.
  long long time = 0, nodes = 0;
  ASSERT_EQ(std::sscanf(lines.end()[-2].c_str(), "info time %lld nodes %lld", &time, &nodes), 2) << lines.end()[-2];
  EXPECT_EQ(static_cast<std::uint64_t>(nodes), SearchNodes(engine));
  std::uint64_t everyWorker = 0;
  for (const Worker& each : engine.workers) everyWorker += each.nodes;
  EXPECT_EQ(static_cast<std::uint64_t>(nodes), everyWorker) << "the final count is the exact total";
  for (std::size_t i = 1; i < engine.workers.size(); ++i) EXPECT_GT(engine.workers[i].nodes, 0u);
  ExpectCountsNeverFall(lines);
}

INSTANTIATE_TEST_SUITE_P(
    Threads, ThreadedSearch,
    testing::Values(ThreadedCase{"Depth", "depth 6", {}},
                    ThreadedCase{"Nodes", "nodes 400000", {}},
                    ThreadedCase{"InfiniteThenStop", "infinite", {"stop"}},
                    ThreadedCase{"PonderThenPonderhit", "ponder depth 5", {"ponderhit"}},
                    ThreadedCase{"ClockWithQuestions", "time 2 movestogo 20", {"isready", "status"}},
                    ThreadedCase{"StrongDepth", "depth 9", {}, 1},
                    ThreadedCase{"StrongNodes", "nodes 400000", {}, 1},
                    ThreadedCase{"StrongInfiniteThenStop", "infinite", {"stop"}, 1},
                    ThreadedCase{"StrongPonderThenPonderhit", "ponder depth 7", {"ponderhit"}, 1},
                    ThreadedCase{"StrongClockWithQuestions", "time 2 movestogo 20", {"isready", "status"}, 1}),
    [](const testing::TestParamInfo<ThreadedCase>& info) { return std::string(info.param.name); });

// "go nodes" stops when all workers together have searched the nodes, so
// the main worker's own share is less.
using ThreadsDriverTest = DriverTest;

TEST_F(ThreadsDriverTest, ShareTheNodeLimit) {
  LoadGamePosition(MiddleGame);
  SetThreadCount(engine, 4);
  constexpr std::uint64_t Limit = 2000000;
  Go(engine, "nodes 2000000");
  EXPECT_GE(SearchNodes(engine), Limit);
  EXPECT_LT(worker.nodes, Limit);
}

// The threads share one count and check it the more often the more of them
// there are, the helpers stopping by themselves: the search passes the node
// limit by at most about what one thread would, whatever their number.
struct NodeLimitCase {
  int threads;
  std::uint64_t limit;
};

class NodeLimitWithThreads : public DriverTest, public testing::WithParamInterface<NodeLimitCase> {};

TEST_P(NodeLimitWithThreads, StopsWithinItsBound) {
  const NodeLimitCase& c = GetParam();
  LoadGamePosition(MiddleGame);
  SetThreadCount(engine, c.threads);
  Go(engine, ("nodes " + std::to_string(c.limit)).c_str());
  const std::vector<std::string> lines = TakeOutput();
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines.back().starts_with("bestmove ")) << lines.back();
  const std::uint64_t searched = SearchNodes(engine);
  EXPECT_GE(searched, c.limit);
  EXPECT_LE(searched, c.limit + SearchPollInterval + MinCheckInterval * static_cast<std::uint64_t>(c.threads));
  ExpectCountsNeverFall(lines);
}

INSTANTIATE_TEST_SUITE_P(Threads, NodeLimitWithThreads,
                         testing::Values(NodeLimitCase{2, 1}, NodeLimitCase{8, 1}, NodeLimitCase{32, 1},
                                         NodeLimitCase{8, 1000}, NodeLimitCase{32, 1000},
                                         NodeLimitCase{2, 300000}, NodeLimitCase{8, 300000},
                                         NodeLimitCase{32, 300000}),
                         [](const testing::TestParamInfo<NodeLimitCase>& info) {
                           return std::to_string(info.param.threads) + "Threads" + std::to_string(info.param.limit) +
                                  "Nodes";
                         });

// The answers that need no search, each right after a threaded search: none
// may report a node of that search (the helpers' counts above all).
struct QuickAnswerCase {
  const char* name;
  const char* fen;
  int depth;
  bool book;          // a book that knows the position
  bool banAll;        // every legal move banned: no move to answer with
  const char* answer;  // the start of the last line
};

class AnswerAfterThreadedSearch : public DriverTest, public testing::WithParamInterface<QuickAnswerCase> {};

TEST_P(AnswerAfterThreadedSearch, ReportsOnlyItsOwnNodes) {
  const QuickAnswerCase& c = GetParam();
  LoadGamePosition(MiddleGame);
  SetThreadCount(engine, 4);
  Go(engine, "depth 6");
  TakeOutput();
  ASSERT_GT(engine.workers[1].nodes, 0u);

  LoadGamePosition(c.fen);
  SearchLimits limits{};
  limits.depthLimited = true;
  limits.depthLimit = c.depth;
  const std::string book = (std::filesystem::temp_directory_path() / "zelka-threads-book.txt").string();
  if (c.book) {
    std::FILE* file = std::fopen(book.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fprintf(file, "h2e2 3 %s\n", c.fen);
    std::fclose(file);
    limits.bookFile = book.c_str();
    engine.switches.openbook = true;
  }
  if (c.banAll) GenerateRootMoves(engine.bannedMoves, gamePosition);
  PrepareSearch(engine, limits);
  RunSearch(engine);
  if (c.book) std::filesystem::remove(book);

  const std::vector<std::string> lines = TakeOutput();
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines.back().starts_with(c.answer)) << lines.back();
  EXPECT_EQ(SearchNodes(engine), 0u);
  for (const std::string& line : lines) {
    const std::size_t at = line.find(" nodes ");
    if (at != std::string::npos) {
      EXPECT_EQ(line.compare(at, 9, " nodes 0 "), 0) << line;
    }
  }
}

constexpr const char* StartBoard = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";

INSTANTIATE_TEST_SUITE_P(
    Threads, AnswerAfterThreadedSearch,
    testing::Values(QuickAnswerCase{"Drawn", "3k5/9/9/9/9/9/9/9/9/4K4 w", 5, false, false, "bestmove "},
                    QuickAnswerCase{"Book", StartBoard, 5, true, false, "bestmove h2e2"},
                    QuickAnswerCase{"NoLegalMove", StartBoard, 5, false, true, "nobestmove"},
                    QuickAnswerCase{"DepthZero", StartBoard, 0, false, false, "nobestmove"}),
    [](const testing::TestParamInfo<QuickAnswerCase>& info) { return std::string(info.param.name); });

// The helpers' threads are started when the count is set and parked between
// searches: each search wakes every one, and a new count replaces them.
TEST_F(ThreadsDriverTest, ParkedThreadsSearchEverySearchAcrossCountChanges) {
  LoadGamePosition(MiddleGame);
  for (const int count : {4, 4, 2, 1, 3}) {
    SetThreadCount(engine, count);
    ASSERT_EQ(engine.workers.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(engine.helpers.threads.size(), static_cast<std::size_t>(count - 1));
    for (int search = 0; search < 2; ++search) {
      Go(engine, "depth 5");
      const std::vector<std::string> lines = TakeOutput();
      ASSERT_FALSE(lines.empty());
      EXPECT_TRUE(lines.back().starts_with("bestmove ")) << lines.back();
      for (std::size_t i = 1; i < engine.workers.size(); ++i)
        EXPECT_GT(engine.workers[i].nodes, 0u) << "helper " << i << " of " << count;
      EXPECT_EQ(engine.helpers.stillSearching, 0);
    }
  }
}

// In the strong style the answer is the deepest completed result of any
// thread: a helper's iteration replaces the main worker's result when it
// went deeper, or as deep with a higher score, and is reported as a line.
struct DeepestResultCase {
  const char* name;
  int helperDepth;
  int helperScore;
  int mainScore = 10;
  bool mainHasMove = true;
  bool strong = true;
  int multiPv = 1;
  bool helperMoveDropped = false;  // the only-move rule kept the main worker's first move alone
  bool adopted = true;
};

class DeepestResult : public DriverTest, public testing::WithParamInterface<DeepestResultCase> {};

TEST_P(DeepestResult, IsTheAnswerWhenItIsDeeperOrBetter) {
  const DeepestResultCase& c = GetParam();
  constexpr int MainDepth = 8;
  LoadGamePosition(MiddleGame);
  SetThreadCount(engine, 3);
  engine.manager.limits.style = c.strong ? SearchStyle::Strong : SearchStyle::Classic;
  engine.switches.multiPv = c.multiPv;
  ReadSwitches(worker, engine.switches);
  GenerateRootMoves(worker.rootMoves, gamePosition);
  ASSERT_GE(worker.rootMoves.count, 3);
  const Move mainMove = worker.rootMoves.moves[0];
  const Move helperMove = worker.rootMoves.moves[1];
  if (c.helperMoveDropped) worker.rootMoves.count = 1;
  worker.bestMove = c.mainHasMove ? mainMove : NoMove;
  worker.bestScore = c.mainScore;
  worker.bestDepth = MainDepth;
  // Helper 1 completed an iteration; helper 2 none (depth 0, a stale move).
  Worker& helper = engine.workers[1];
  helper.completedDepth.store(c.helperDepth);
  helper.completedMove = helperMove;
  helper.completedScore = c.helperScore;
  helper.completedVariation[0] = helperMove;
  helper.completedVariation[1] = NoMove;
  Worker& idle = engine.workers[2];
  idle.completedDepth.store(0);
  idle.completedMove = worker.rootMoves.moves[2];
  idle.completedScore = MateValue;

  AdoptDeepestResult(engine);

  const std::vector<std::string> lines = TakeOutput();
  if (c.adopted) {
    EXPECT_EQ(worker.bestMove, helperMove);
    EXPECT_EQ(worker.bestScore, c.helperScore);
    EXPECT_EQ(worker.bestDepth, c.helperDepth);
    EXPECT_EQ(worker.principalVariation[0], helperMove);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(LineMatches(lines[0], "info depth " + std::to_string(c.helperDepth) + " seldepth # score " +
                                          std::to_string(c.helperScore) + " time # nodes # pv " +
                                          MoveText(helperMove)))
        << lines[0];
  } else {
    EXPECT_EQ(worker.bestMove, c.mainHasMove ? mainMove : NoMove);
    EXPECT_EQ(worker.bestScore, c.mainScore);
    EXPECT_EQ(worker.bestDepth, MainDepth);
    EXPECT_TRUE(lines.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Threads, DeepestResult,
    testing::Values(DeepestResultCase{"Deeper", 9, -50},
                    DeepestResultCase{"AsDeepAndHigher", 8, 20},
                    DeepestResultCase{"AsDeepAndLower", 8, 0, 10, true, true, 1, false, false},
                    DeepestResultCase{"Shallower", 7, 500, 10, true, true, 1, false, false},
                    DeepestResultCase{"MainWithoutMove", 2, -300, 10, false},
                    DeepestResultCase{"MainMates", 12, 900, MateValue - 5, true, true, 1, false, false},
                    DeepestResultCase{"Classic", 12, 900, 10, true, false, 1, false, false},
                    DeepestResultCase{"SeveralLines", 12, 900, 10, true, true, 3, false, false},
                    DeepestResultCase{"MoveNoLongerSearched", 12, 900, 10, true, true, 1, true, false}),
    [](const testing::TestParamInfo<DeepestResultCase>& info) { return std::string(info.param.name); });

// A strong search to a depth on four threads answers with a result at least
// that deep, its line reported last, and the ponder move that line's second.
TEST_F(ThreadsDriverTest, StrongDepthAnswersWithALineAtLeastThatDeep) {
  LoadGamePosition(MiddleGame);
  SetThreadCount(engine, 4);
  engine.options.style = 1;
  for (int search = 0; search < 3; ++search) {
    Go(engine, "depth 10");
    const std::vector<std::string> lines = TakeOutput();
    ASSERT_GE(lines.size(), 3u);
    const std::string& answer = lines.back();
    std::string lastLine;
    for (const std::string& line : lines)
      if (line.find(" pv ") != std::string::npos) lastLine = line;
    int depth = 0;
    ASSERT_EQ(std::sscanf(lastLine.c_str(), "info depth %d", &depth), 1) << lastLine;
    EXPECT_GE(depth, 10) << lastLine;
    const std::string variation = lastLine.substr(lastLine.find(" pv ") + 4);
    EXPECT_TRUE(variation.starts_with(BestMoveOf(answer))) << lastLine << " / " << answer;
    const std::size_t ponder = answer.find(" ponder ");
    if (ponder != std::string::npos) {
      EXPECT_TRUE(variation.starts_with(BestMoveOf(answer) + " " + answer.substr(ponder + 8))) << answer;
    }
    EXPECT_TRUE(IsLegalMoveText(gamePosition, BestMoveOf(answer))) << answer;
  }
}

// Helper i skips depths in a pattern of its own; every depth is searched by
// some helper, and the first helpers differ.
TEST(Threads, HelpersSkipDepthsInPatternsOfTheirOwn) {
  for (int depth = 1; depth <= 12; ++depth) {
    EXPECT_NE(HelperSkipsDepth(1, depth), HelperSkipsDepth(2, depth)) << depth;
    bool searched = false;
    for (int helper = 1; helper <= 12; ++helper) searched |= !HelperSkipsDepth(helper, depth);
    EXPECT_TRUE(searched) << depth;
  }
}

}  // namespace
