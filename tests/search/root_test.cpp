// The root loops and the principal variation read back from the table.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/makemove.h"
#include "board/score.h"
#include "driver_fixture.h"
#include "hash/tt.h"
#include "movegen/legality.h"
#include "search/aspiration.h"
#include "search/driver.h"
#include "search/helpers.h"
#include "search/style.h"
#include "search/limits.h"
#include "search/ordering.h"
#include "search/root.h"
#include "search/status.h"
#include "shell/go.h"
#include "shell/position_command.h"
#include "shell/report_lines.h"
#include "timing/budget.h"
#include "timing/time_manager.h"

namespace {

constexpr const char* StartPosition = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";

class RootTest : public DriverTest {
 protected:
  // Plays `moves` on the game position, as a "position ... moves" line would.
  void Play(std::initializer_list<const char*> moves) {
    for (const char* text : moves) {
      ASSERT_TRUE(IsLegalMoveText(gamePosition, text)) << text;
      UndoRecord undo;
      MakeMove(gamePosition, TextToMove(text), undo);
    }
  }

  // Stores `moves` as the table's best moves along their own line.
  void StoreLine(std::initializer_list<const char*> moves) {
    auto line = std::make_unique<Position>();
    CopyPosition(*line, gamePosition);
    for (const char* text : moves) {
      const Move move = TextToMove(text);
      StoreHash(engine.table, ExactScore, 0, 5, move, line->zobristKey);
      if (!IsLegalInPosition(move, *line)) break;
      UndoRecord undo;
      MakeMove(*line, move, undo);
    }
  }

  std::string Variation() {
    char text[PvTextCapacity];
    PvText(worker.principalVariation, text);
    return text;
  }

  // As a search starts: the limits handed over, the game position copied
  // into the main worker.
  void StartOnGamePosition(const SearchLimits& limits = SearchLimits{}) {
    PrepareSearch(engine, limits);
    ReadSwitches(worker, engine.switches);
    CopyPosition(worker.position, gamePosition);
    TakePosition(worker.eval, worker.position);
    ClearOrderingTables(worker.ordering);
  }
};

TEST_F(RootTest, VariationFollowsTheTableAndStopsAtAMoveThatDoesNotFit) {
  LoadGamePosition(StartPosition);
  // a0a5 would jump the Rook over its own Pawn.
  StoreLine({"h2e2", "h9g7", "a0a5"});
  const ZobristKey root = gamePosition.zobristKey;
  StartOnGamePosition();
  worker.bestMove = TextToMove("h2e2");
  PvFromTable(worker);
  EXPECT_EQ(Variation(), "h2e2 h9g7");
  EXPECT_EQ(worker.position.zobristKey, root);
  EXPECT_EQ(worker.position.historyCount, 0u);
}

TEST_F(RootTest, VariationStopsAtTheFirstRepetition) {
  LoadGamePosition(StartPosition);
  // The Knights go out and back: the table's moves would cycle for ever.
  StoreLine({"b0c2", "b9c7", "c2b0", "c7b9"});
  StartOnGamePosition();
  worker.bestMove = TextToMove("b0c2");
  PvFromTable(worker);
  EXPECT_EQ(Variation(), "b0c2 b9c7 c2b0 c7b9");
}

TEST_F(RootTest, EmptyTableGivesTheBestMoveAlone) {
  LoadGamePosition(StartPosition);
  StartOnGamePosition();
  worker.bestMove = TextToMove("h2e2");
  PvFromTable(worker);
  EXPECT_EQ(Variation(), "h2e2");
}

// The root's entry may hold another move (a deeper result the store kept,
// or a helper's): the line is still the best move's.
TEST_F(RootTest, VariationStartsWithTheBestMoveWhateverTheRootEntryHolds) {
  LoadGamePosition(StartPosition);
  StoreLine({"b0c2", "b9c7"});
  Play({"h2e2"});
  StoreLine({"h9g7"});
  LoadGamePosition(StartPosition);
  StartOnGamePosition();
  worker.bestMove = TextToMove("h2e2");
  PvFromTable(worker);
  EXPECT_EQ(Variation(), "h2e2 h9g7");
}

TEST_F(RootTest, RootAfterACheckIsSearchedAtFullDepth) {
  // Black's Rook checks along the back rank.
  LoadGamePosition("4k4/9/9/9/r8/9/9/9/4A4/3K5 b");
  EXPECT_EQ(RootChildDepth(5, gamePosition, false), 4);
  Play({"a5a0"});
  EXPECT_EQ(RootChildDepth(5, gamePosition, false), 5);
  EXPECT_EQ(RootChildDepth(5, gamePosition, true), 5);
}

TEST_F(RootTest, OnlyMoveTestSeesThatEveryOtherMoveIsMated) {
  // Red has just played h4h8: both Black replies are mated at once.
  LoadGamePosition("2Cnn1b1r/4ak3/5a3/9/p1b2N3/2B4R1/P7p/1C1ABA3/9/4K4 w");
  Play({"h4h8"});
  StartOnGamePosition();
  GenerateRootMoves(worker.rootMoves, gamePosition);
  ASSERT_GE(worker.rootMoves.count, 2);
  EXPECT_LE(OnlyMoveTest(worker, 2), -MateThreshold);

  LoadGamePosition(StartPosition);
  StartOnGamePosition();
  GenerateRootMoves(worker.rootMoves, gamePosition);
  EXPECT_GT(OnlyMoveTest(worker, 2), -MateThreshold);
}

TEST_F(RootTest, EasyMoveTestFindsTheOneClearlyBestMove) {
  // Red's Rook takes a loose Rook; nothing else comes close.
  LoadGamePosition("3ak4/9/9/9/r8/9/9/9/9/R2K5 w");
  SearchLimits limits{};
  SetTimeBudget(limits, 300, 30, -1, 0);
  StartOnGamePosition(limits);
  GenerateRootMoves(worker.rootMoves, gamePosition);
  EasyMoveTest(engine.manager, worker);
  EXPECT_TRUE(engine.manager.time.easyMove);
  EXPECT_EQ(MoveText(worker.rootMoves.moves[0]), "a0a5");
  for (int i = 1; i < worker.rootMoves.count; ++i)
    EXPECT_LE(worker.rootMoves.scores[i], worker.rootMoves.scores[i - 1]);
  std::vector<std::string> lines = TakeOutput();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("easy search time is "));

  // Without the switch nothing is searched, but the line still comes.
  engine.switches.useeasy = false;
  ReadSwitches(worker, engine.switches);
  worker.nodes = 0;
  EasyMoveTest(engine.manager, worker);
  EXPECT_FALSE(engine.manager.time.easyMove);
  EXPECT_EQ(worker.nodes, 0u);
  EXPECT_EQ(TakeOutput().size(), 1u);
}

struct BadScoreCase {
  int bestDepth;
  int previousScore;
  int bestScore;
  bool bad;
};

const BadScoreCase BadScoreCases[] = {
    // depth  previous  best  bad
    {2,       100,      80,   true},
    {2,       100,      81,   false},
    {5,       -40,      -90,  true},
    {1,       100,      0,    false},  // the first iteration has nothing to fall from
};

TEST_F(RootTest, FallingScoreIsFlaggedAndCancelsADecidedStop) {
  LoadGamePosition(StartPosition);
  for (const BadScoreCase& c : BadScoreCases) {
    SCOPED_TRACE(testing::Message() << c.previousScore << " -> " << c.bestScore << " at depth " << c.bestDepth);
    StartOnGamePosition();
    SearchStatus& status = engine.manager.status;
    TimeManager& time = engine.manager.time;
    worker.bestMove = TextToMove("h2e2");
    worker.principalVariation[0] = worker.bestMove;
    worker.principalVariation[1] = NoMove;
    worker.bestDepth = c.bestDepth;
    time.previousScore = c.previousScore;
    worker.bestScore = c.bestScore;
    time.scoreDropped = !c.bad;
    OnStopDecided(status);
    time.easyMove = true;
    ReportPrincipalVariation(engine.manager, worker);
    ApplyPrincipalVariationRules(engine.manager, worker);

    std::vector<std::string> lines = TakeOutput();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(LineMatches(lines[0], "info depth # seldepth # score # time # nodes # pv h2e2")) << lines[0];
    EXPECT_EQ(lines.size() == 2 && lines[1] == "find bad", c.bad);
    EXPECT_EQ(status.stopDecided, !c.bad);
    EXPECT_EQ(time.easyMove, !c.bad);
    if (c.bestDepth > 1) {
      EXPECT_EQ(time.scoreDropped, c.bad);
    }
  }
}


// A strong iteration whose window misses its score, above or below, is
// searched again until the score is inside: it ends with the best move, a
// score beyond the first window and one line with that score, never a line
// with a bound for a score; a fail low flags the falling score at once, a
// fail high does not. (The score may differ a little from a full window's:
// the passes before fill the table.)
TEST_F(RootTest, StrongIterationOutsideItsWindowIsSearchedAgainUntilInside) {
  // Red's Rook takes a loose Rook, worth far more than either window's guess.
  LoadGamePosition("3ak4/9/9/9/r8/9/9/9/9/R2K5 w");
  SearchLimits limits{};
  limits.style = SearchStyle::Strong;
  const auto iterate = [&](bool hasPrevious, int previous) {
    ClearHash(engine.table);
    StartOnGamePosition(limits);
    GenerateRootMoves(worker.rootMoves, gamePosition);
    PrepareWorker(worker, gamePosition);
    worker.bestMove = hasPrevious ? TextToMove("a0a1") : NoMove;
    worker.bestScore = previous;
    worker.bestDepth = AspirationDepth - 1;
    engine.manager.time.previousScore = previous;
    return RootSearch(engine.manager, worker, AspirationDepth);
  };
  const int full = iterate(false, 0);
  ASSERT_EQ(MoveText(worker.bestMove), "a0a5");
  ASSERT_GT(full, 2 * AspirationDelta);
  ASSERT_LT(2 * full, MateThreshold - AspirationDelta);
  TakeOutput();

  for (const int previous : {0, 2 * full}) {
    SCOPED_TRACE(previous);
    const int score = iterate(true, previous);
    EXPECT_EQ(worker.bestScore, score);
    EXPECT_EQ(worker.bestDepth, AspirationDepth);
    EXPECT_EQ(MoveText(worker.bestMove), "a0a5");
    if (previous < full)
      EXPECT_GE(score, previous + AspirationDelta);
    else
      EXPECT_LE(score, previous - AspirationDelta);
    const std::vector<std::string> lines = TakeOutput();
    int variations = 0;
    for (const std::string& line : lines) {
      if (!LineMatches(line, "info depth # seldepth # score # time # nodes # pv ~")) continue;
      ++variations;
      EXPECT_EQ(std::atoi(line.c_str() + line.find(" score ") + 7), score) << line;
    }
    EXPECT_EQ(variations, 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "find bad") > 0, previous > full);
  }
}

// A search of the same position ran first, so the table's root entry holds
// its best move; the next search is told to leave that move out (or to
// search one move only), on one thread and on several, with one line and
// with three: every line it prints starts with a move it was allowed, and
// the answer is the last best line's move.
struct RestrictedCase {
  const char* name;
  std::vector<const char*> searchMoves;  // none: every move not banned
  bool banFirstAnswer;                   // "banmoves" the first search's answer
  int lines;                             // MultiPV
  int threads;
  SearchStyle style = SearchStyle::Classic;
};

class RestrictedAfterSearch : public RootTest, public testing::WithParamInterface<RestrictedCase> {};

TEST_P(RestrictedAfterSearch, EveryLineStartsWithAnAllowedRootMove) {
  const RestrictedCase& c = GetParam();
  LoadGamePosition(StartPosition);
  SetThreadCount(engine, c.threads);
  Go(engine, "depth 6");
  std::vector<std::string> lines = TakeOutput();
  ASSERT_FALSE(lines.empty());
  const std::string firstAnswer = BestMoveOf(lines.back());
  ASSERT_FALSE(firstAnswer.empty()) << lines.back();

  SearchLimits limits{};
  limits.depthLimited = true;
  limits.depthLimit = 5;
  limits.style = c.style;
  for (const char* text : c.searchMoves) limits.searchMoves.moves[limits.searchMoves.count++] = TextToMove(text);
  if (c.banFirstAnswer) engine.bannedMoves.moves[engine.bannedMoves.count++] = TextToMove(firstAnswer.c_str());
  engine.switches.multiPv = c.lines;
  PrepareSearch(engine, limits);
  RunSearch(engine);
  lines = TakeOutput();

  std::string lastBest;
  int printed = 0;
  for (const std::string& line : lines) {
    const std::size_t at = line.find(" pv ");
    if (!line.starts_with("info depth ") || at == std::string::npos) continue;
    const std::string first = line.substr(at + 4, line.find(' ', at + 4) - at - 4);
    ++printed;
    if (c.banFirstAnswer) {
      EXPECT_NE(first, firstAnswer) << line;
    }
    if (!c.searchMoves.empty()) {
      EXPECT_NE(std::find(c.searchMoves.begin(), c.searchMoves.end(), first), c.searchMoves.end()) << line;
    }
    if (c.lines == 1 || line.find(" multipv 1 ") != std::string::npos) lastBest = first;
  }
  EXPECT_GT(printed, 0);
  EXPECT_EQ(BestMoveOf(lines.back()), lastBest) << lines.back();
}

INSTANTIATE_TEST_SUITE_P(
    Root, RestrictedAfterSearch,
    testing::Values(RestrictedCase{"SearchMovesOne", {"e0e1"}, false, 1, 1},
                    RestrictedCase{"SearchMovesTwo", {"e0e1", "a0a1"}, false, 1, 1},
                    RestrictedCase{"Banned", {}, true, 1, 1},
                    RestrictedCase{"BannedThreads", {}, true, 1, 4},
                    RestrictedCase{"MultiPvSearchMoves", {"e0e1", "a0a1", "i0i1"}, false, 3, 1},
                    RestrictedCase{"MultiPvBanned", {}, true, 3, 1},
                    RestrictedCase{"MultiPvBannedThreads", {}, true, 3, 4},
                    // In the strong style a helper's line may be the answer.
                    RestrictedCase{"StrongSearchMovesThreads", {"e0e1", "a0a1"}, false, 1, 4, SearchStyle::Strong},
                    RestrictedCase{"StrongBannedThreads", {}, true, 1, 4, SearchStyle::Strong},
                    RestrictedCase{"StrongMultiPvBannedThreads", {}, true, 3, 4, SearchStyle::Strong}),
    [](const testing::TestParamInfo<RestrictedCase>& info) { return std::string(info.param.name); });

}  // namespace
