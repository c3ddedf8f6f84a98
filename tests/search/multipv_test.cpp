// The search for several best moves: its lines per iteration, in order, each
// with its own score and variation, and the single-line search left as it is.

#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/makemove.h"
#include "board/position.h"
#include "board/score.h"
#include "driver_fixture.h"
#include "hash/tt.h"
#include "movegen/legality.h"
#include "movegen/movelist.h"
#include "search/driver.h"
#include "search/limits.h"
#include "search/ordering.h"
#include "shell/options.h"

namespace {

// Red mates at once with h6h9; with Black to move, many of Black's moves let it.
constexpr const char* MateInOne = "2bnk2n1/4a4/5a2r/6pR1/c2P4p/P2C4P/r2R2P2/3A1pN1B/9/1NBAK4 w";
constexpr const char* MateInOneBlackToMove = "2bnk2n1/4a4/5a2r/6pR1/c2P4p/P2C4P/r2R2P2/3A1pN1B/9/1NBAK4 b";
// Five legal moves: the King to f0 or e1, the Pawn to e9, d8 or f8.
constexpr const char* FiveMoves = "3k5/4P4/9/9/9/9/9/9/9/4K4 w";
constexpr const char* MiddleGame = "1rbak1bnr/4a4/n8/p1p1p1p1p/3R4c/P7P/2P1c1P2/NC2B2CN/9/2BAKA2R w";

struct Line {
  int depth = 0;
  int rank = 0;  // 0 for the line of the single-line search
  int score = 0;
  std::vector<std::string> variation;
};

bool ReadLine(const std::string& text, Line& line) {
  int seldepth = 0, time = 0, consumed = 0;
  long long nodes = 0;
  if (std::sscanf(text.c_str(), "info depth %d multipv %d seldepth %d score %d time %d nodes %lld pv%n", &line.depth,
                  &line.rank, &seldepth, &line.score, &time, &nodes, &consumed) != 6 ||
      consumed == 0)
    return false;
  std::istringstream moves(text.substr(static_cast<std::size_t>(consumed)));
  line.variation.clear();
  for (std::string move; moves >> move;) line.variation.push_back(move);
  return true;
}

// The block of lines that closes each iteration: the last `rank 1..K` run
// before the iteration's statistics line (a move that overtakes the best
// one during the iteration is reported alone before it).
std::vector<std::vector<Line>> IterationBlocks(const std::vector<std::string>& output) {
  std::vector<std::vector<Line>> blocks;
  std::vector<Line> block;
  for (const std::string& text : output) {
    Line line;
    if (ReadLine(text, line)) {
      if (line.rank == 1) block.clear();
      block.push_back(line);
    } else if (text.starts_with("info seldepth ")) {
      blocks.push_back(block);
      block.clear();
    }
  }
  if (!block.empty()) blocks.push_back(block);  // the iteration a mate ended
  return blocks;
}

class MultiPvTest : public DriverTest {
 protected:
  std::vector<std::string> SearchToDepth(int depth) {
    SearchLimits limits{};
    limits.depthLimited = true;
    limits.depthLimit = depth;
    PrepareSearch(engine, limits);
    RunSearch(engine);
    return TakeOutput();
  }

  // Every block has K lines ranked 1..K with scores that never rise, each
  // a different legal root move at the iteration's depth.
  void ExpectOrderedBlocks(const std::vector<std::vector<Line>>& blocks, std::size_t lineCount) {
    for (const std::vector<Line>& block : blocks) {
      ASSERT_EQ(block.size(), lineCount);
      std::set<std::string> moves;
      for (std::size_t i = 0; i < block.size(); ++i) {
        SCOPED_TRACE("depth " + std::to_string(block[i].depth) + " line " + std::to_string(i + 1));
        EXPECT_EQ(block[i].rank, static_cast<int>(i + 1));
        EXPECT_EQ(block[i].depth, block.front().depth);
        if (i > 0) {
          EXPECT_LE(block[i].score, block[i - 1].score);
        }
        ASSERT_FALSE(block[i].variation.empty());
        EXPECT_TRUE(IsLegalMoveText(gamePosition, block[i].variation.front()));
        moves.insert(block[i].variation.front());
      }
      EXPECT_EQ(moves.size(), lineCount) << "a root move shows in two lines";
    }
  }
};

TEST_F(MultiPvTest, TheMateComesFirstThenTheOtherMovesInOrder) {
  LoadGamePosition(MateInOne);
  engine.switches.multiPv = 3;
  const std::vector<std::string> output = SearchToDepth(3);

  const std::vector<std::vector<Line>> blocks = IterationBlocks(output);
  ASSERT_EQ(blocks.size(), 1u) << "the mate ends the search after its iteration";
  ExpectOrderedBlocks(blocks, 3);
  const std::vector<Line>& lines = blocks.front();
  EXPECT_EQ(lines[0].score, MateValue - 1);
  EXPECT_EQ(lines[0].variation, std::vector<std::string>{"h6h9"});
  EXPECT_LT(lines[1].score, MateThreshold);
  EXPECT_EQ(output[output.size() - 3], "stop for get mate move");
  EXPECT_EQ(output.back(), "bestmove h6h9");
}

// Each line's score is exact: the best score of the moves the earlier lines
// leave, as the single-line search finds it with those moves banned.
TEST_F(MultiPvTest, EachLineScoresWhatTheBestOfTheRemainingMovesScores) {
  LoadGamePosition(MiddleGame);
  engine.switches.multiPv = 4;
  const std::vector<std::vector<Line>> blocks = IterationBlocks(SearchToDepth(1));
  ASSERT_EQ(blocks.size(), 1u);
  ExpectOrderedBlocks(blocks, 4);

  engine.switches.multiPv = 1;
  for (const Line& line : blocks.front()) {
    SCOPED_TRACE(line.variation.front());
    ClearHash(engine.table);
    const std::vector<std::string> single = SearchToDepth(1);
    EXPECT_EQ(BestMoveOf(single.back()), line.variation.front());
    EXPECT_EQ(worker.bestScore, line.score);
    engine.bannedMoves.moves[engine.bannedMoves.count++] = worker.bestMove;
  }
}

TEST_F(MultiPvTest, MoreLinesThanLegalMovesGiveOneLinePerMove) {
  LoadGamePosition(FiveMoves);
  engine.switches.multiPv = MaxMultiPv;
  const std::vector<std::vector<Line>> blocks = IterationBlocks(SearchToDepth(2));
  ASSERT_FALSE(blocks.empty());
  ExpectOrderedBlocks(blocks, 5);
}

// A line that is mated shows the whole mate: its moves, played from the
// root, leave the side to move without a legal move (from depth 2 on; at
// depth 1 the moves after the root move are the quiescence search's, which
// the table does not keep).
TEST_F(MultiPvTest, MatedLinesCarryTheirWholeVariation) {
  LoadGamePosition(MateInOneBlackToMove);
  engine.switches.multiPv = MaxMultiPv;
  const std::vector<std::vector<Line>> blocks = IterationBlocks(SearchToDepth(3));
  ASSERT_EQ(blocks.size(), 3u);
  int mated = 0;
  for (std::size_t depth = 2; depth <= blocks.size(); ++depth) {
    for (const Line& line : blocks[depth - 1]) {
      if (line.score > -MateThreshold) continue;
      ++mated;
      SCOPED_TRACE("depth " + std::to_string(depth) + " " + line.variation.front());
      auto end = std::make_unique<Position>();
      CopyPosition(*end, gamePosition);
      for (const std::string& move : line.variation) {
        ASSERT_TRUE(IsLegalMoveText(*end, move)) << move;
        UndoRecord undo;
        MakeMove(*end, TextToMove(move.c_str()), undo);
      }
      EXPECT_EQ(CountLegalMoves(*end), 0);
    }
  }
  EXPECT_GT(mated, 0);
}

// With one line the search is the single-line search: the same lines, the
// same nodes, whatever the option was before.
TEST_F(MultiPvTest, OneLineIsTheSingleLineSearch) {
  LoadGamePosition(MiddleGame);
  const std::vector<std::string> before = SearchToDepth(4);
  RunSetOption(engine, "name MultiPV value 5");
  SearchToDepth(2);
  RunSetOption(engine, "MultiPV 1");
  ClearHash(engine.table);
  const std::vector<std::string> after = SearchToDepth(4);

  // The times may differ; everything else is the same.
  auto withoutTimes = [](std::vector<std::string> lines) {
    for (std::string& line : lines)
      for (const char* field : {" time ", " nps ", " cpuload "})
        for (std::size_t at = line.find(field); at != std::string::npos; at = line.find(field, at + 1)) {
          const std::size_t end = line.find(' ', at + std::string(field).size());
          line.erase(at + std::string(field).size(), end - at - std::string(field).size());
        }
    return lines;
  };
  EXPECT_EQ(withoutTimes(after), withoutTimes(before));
  for (const std::string& line : after) EXPECT_EQ(line.find("multipv"), std::string::npos) << line;
}

}  // namespace
