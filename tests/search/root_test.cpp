// The root loops and the principal variation read back from the table.

#include <string>
#include <vector>

#include "board/makemove.h"
#include "board/score.h"
#include "driver_fixture.h"
#include "hash/tt.h"
#include "movegen/legality.h"
#include "search/driver.h"
#include "search/limits.h"
#include "search/ordering.h"
#include "search/root.h"
#include "search/status.h"
#include "shell/go.h"
#include "shell/position_command.h"
#include "shell/ucci_report.h"
#include "timing/clock.h"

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
    ReadSwitches(worker);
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
  PvFromTable(worker);
  EXPECT_EQ(Variation(), "b0c2 b9c7 c2b0 c7b9");
}

TEST_F(RootTest, EmptyTableGivesAnEmptyVariation) {
  LoadGamePosition(StartPosition);
  StartOnGamePosition();
  PvFromTable(worker);
  EXPECT_EQ(Variation(), "");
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
  EasyMoveTest(worker);
  EXPECT_TRUE(engine.status.easyMove);
  EXPECT_EQ(MoveText(worker.rootMoves.moves[0]), "a0a5");
  for (int i = 1; i < worker.rootMoves.count; ++i)
    EXPECT_LE(worker.rootMoves.scores[i], worker.rootMoves.scores[i - 1]);
  std::vector<std::string> lines = TakeOutput();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("easy search time is "));

  // Without the switch nothing is searched, but the line still comes.
  engine.switches.useeasy = false;
  ReadSwitches(worker);
  worker.nodes = 0;
  EasyMoveTest(worker);
  EXPECT_FALSE(engine.status.easyMove);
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
    SearchStatus& status = engine.status;
    worker.bestMove = TextToMove("h2e2");
    worker.principalVariation[0] = worker.bestMove;
    worker.principalVariation[1] = NoMove;
    worker.bestDepth = c.bestDepth;
    worker.previousScore = c.previousScore;
    worker.bestScore = c.bestScore;
    status.scoreDropped = !c.bad;
    OnStopDecided(status);
    OnEasyMove(status, true);
    PrintPrincipalVariation(worker);
    ApplyPrincipalVariationRules(worker);

    std::vector<std::string> lines = TakeOutput();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(LineMatches(lines[0], "info depth # seldepth # score # time # nodes # pv h2e2")) << lines[0];
    EXPECT_EQ(lines.size() == 2 && lines[1] == "find bad", c.bad);
    EXPECT_EQ(status.stopDecided, !c.bad);
    EXPECT_EQ(status.easyMove, !c.bad);
    if (c.bestDepth > 1) {
      EXPECT_EQ(status.scoreDropped, c.bad);
    }
  }
}

}  // namespace
