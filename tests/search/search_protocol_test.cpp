// The search as a front end sees it: the real engine behind pipes, "go" and
// the commands that arrive while it thinks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/score.h"
#include "driver_fixture.h"
#include "engine_process.h"
#include "movegen/legality.h"
#include "search/driver.h"

namespace {

constexpr int Patience = 60000;  // milliseconds; generous for sanitizer builds

constexpr const char* StartFen = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";
constexpr const char* MiddleGameFen = "1rbak1bnr/4a4/n8/p1p1p1p1p/3R4c/P7P/2P1c1P2/NC2B2CN/9/2BAKA2R w";

// Must stay above EarlyAnswerCases, which copies it: both are built at run time in the order of
// their definitions.
const std::string FinalLine = "info time # nodes # nps # cpuload #";

// One line's pattern per element (see LineMatches), or alternatives joined
// by '|'; "<last>" in a pattern stands for `last`.
void ExpectLines(const std::vector<std::string>& lines, std::vector<std::string> patterns, const std::string& last) {
  ASSERT_EQ(lines.size(), patterns.size()) << testing::PrintToString(lines);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Each pass replaces the first "<last>" left, 6 characters long, so a pattern may hold
    // several. A move text never contains the marker, so the loop ends.
    for (std::size_t at; (at = patterns[i].find("<last>")) != std::string::npos;) patterns[i].replace(at, 6, last);
    bool matched = false;
    std::size_t begin = 0;
    // Tries one alternative per pass. For "a|b" the first has begin 0 and end 1, the second begin
    // 2 and end 3. With no further '|', find gives npos and min clamps it to the pattern's size.
    // The break there is needed: another pass would start at size + 1, where substr throws. An
    // empty pattern still gets its one try.
    for (std::size_t end; !matched; begin = end + 1) {
      end = std::min(patterns[i].find('|', begin), patterns[i].size());
      matched = LineMatches(lines[i], patterns[i].substr(begin, end - begin));
      if (end == patterns[i].size()) break;
    }
    EXPECT_TRUE(matched) << lines[i] << "\n  against " << patterns[i];
  }
}

// The node count of the last final statistics line.
long long FinalNodes(const std::vector<std::string>& lines) {
  // Walks backwards so that the latest search counts. LineMatches is needed beside sscanf, which
  // returns 1 as soon as the node count is read and says nothing of the rest of the line. The
  // result -1 means no such line, which fails a caller that expects a positive count.
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    long long nodes = -1;
    if (LineMatches(*line, FinalLine) && std::sscanf(line->c_str(), "info time %*d nodes %lld", &nodes) == 1)
      return nodes;
  }
  return -1;
}

// The move of the last line, which must be a well-formed "bestmove" line.
std::string BestMove(const std::vector<std::string>& lines) { return lines.empty() ? "" : BestMoveOf(lines.back()); }

class SearchProtocolTest : public testing::Test {
 protected:
  // The tables are for this process, where the tests judge moves themselves; the engine is a
  // process of its own. The book is switched off so that the answers come from the search.
  void SetUp() override {
    InitTablesOnce();
    engine.ucci();
    engine.reply("openbook off");
  }

  // A position of the test's own, to judge the engine's moves.
  std::unique_ptr<Position> Board(const char* fen) {
    auto pos = std::make_unique<Position>();
    EXPECT_TRUE(ReadFen(*pos, fen)) << fen;
    return pos;
  }

  // The test framework builds a new fixture for each test, so no test inherits another's position
  // or settings.
  EngineProcess engine;
};

TEST_F(SearchProtocolTest, GoDepthThreePrintsEachIteration) {
  engine.send(std::string("position fen ") + MiddleGameFen);
  engine.send("go depth 3");
  std::vector<std::string> lines = engine.readUntil("bestmove", Patience);

  std::size_t at = 0;
  // Past the end it returns a text that fits no expected line, so output cut short fails the
  // comparisons instead of being indexed out of range.
  auto next = [&]() { return at < lines.size() ? lines[at++] : std::string("<missing>"); };
  EXPECT_TRUE(LineMatches(next(), "easy search time is #"));
  for (int depth = 1; depth <= 3; ++depth) {
    const std::string d = std::to_string(depth);
    EXPECT_EQ(next(), "info depth " + d);
    int variations = 0;
    // An iteration may print several variations, each perhaps followed by "find bad". The depth in
    // the pattern keeps the loop from taking lines of another iteration, and the statistics line,
    // which has no depth, ends it.
    while (at < lines.size() && LineMatches(lines[at], "info depth " + d + " seldepth # score # time # nodes # pv ~")) {
      ++at;
      ++variations;
      if (at < lines.size() && lines[at] == "find bad") ++at;
    }
    EXPECT_GE(variations, 1) << "iteration " << d;
    EXPECT_TRUE(LineMatches(next(), "info seldepth # time # nodes # nps #"));
    // An empty line separates iterations; after the last one the reason for stopping takes its
    // place.
    EXPECT_EQ(next(), depth < 3 ? "" : "stop for depth limit");
  }
  EXPECT_TRUE(LineMatches(next(), FinalLine));
  // Exactly one line is left unread, the "bestmove" line judged below.
  EXPECT_EQ(at + 1, lines.size()) << testing::PrintToString(lines);

  auto pos = Board(MiddleGameFen);
  EXPECT_TRUE(IsLegalMoveText(*pos, BestMove(lines))) << lines.back();
  EXPECT_EQ(engine.reply("status"), std::vector<std::string>{"idle"});
}

TEST_F(SearchProtocolTest, GoAloneThinksUntilStop) {
  engine.send(std::string("position fen ") + StartFen);
  engine.send("go");
  std::vector<std::string> lines = engine.readUntil("info depth 5", Patience);
  ASSERT_EQ(lines.back(), "info depth 5");
  for (const std::string& line : lines) EXPECT_FALSE(line.starts_with("bestmove")) << line;

  engine.send("stop");
  lines = engine.readUntil("bestmove", Patience);
  auto pos = Board(StartFen);
  EXPECT_TRUE(IsLegalMoveText(*pos, BestMove(lines))) << lines.back();
}

TEST_F(SearchProtocolTest, StopTakesEffectAtTheFirstPeriodicCheck) {
  engine.sendRaw("go\nstop\n");  // "stop" is waiting when the search begins
  std::vector<std::string> lines = engine.readUntil("bestmove", Patience);
  EXPECT_FALSE(BestMove(lines).empty()) << lines.back();
  const long long nodes = FinalNodes(lines);
  EXPECT_GT(nodes, 0);
  // The first check comes within one poll interval, so a "stop" noticed only at the second would
  // push the count above this bound.
  EXPECT_LE(nodes, SearchPollInterval);
}

TEST_F(SearchProtocolTest, QuitDuringSearchExitsAtOnceWithoutBestMove) {
  engine.send("go");
  // Seeing iteration 2 begin proves that the search is running, so "quit" arrives in the middle of
  // it.
  engine.readUntil("info depth 2", Patience);
  engine.send("quit");
  std::vector<std::string> lines = engine.readUntil("bye", Patience);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "bye");
  for (const std::string& line : lines) EXPECT_FALSE(line.starts_with("bestmove")) << line;
  EXPECT_EQ(engine.waitExit(Patience), 0);
}

TEST_F(SearchProtocolTest, WhileThinkingStatusIsBusyAndGoIsIgnored) {
  engine.send("go");
  engine.readUntil("info depth 2", Patience);
  engine.send("status");
  engine.send("go depth 1");
  std::vector<std::string> lines = engine.readUntil("busy", Patience);
  ASSERT_EQ(lines.back(), "busy");
  engine.send("stop");
  lines = engine.readUntil("bestmove", Patience);
  EXPECT_FALSE(BestMove(lines).empty());
  // Nothing follows: the ignored "go" started no second search.
  EXPECT_EQ(engine.reply("status"), std::vector<std::string>{"idle"});
}

TEST_F(SearchProtocolTest, PositionDuringSearchLeavesTheSearchItsCopy) {
  constexpr const char* Endgame = "9/5k3/9/3C5/9/8R/P8/4p3B/9/3K5 w";
  engine.send(std::string("position fen ") + StartFen);
  engine.send("go");
  engine.readUntil("info depth 3", Patience);
  // The new position is sent before "stop", so the game position changes while the search still
  // runs. The first answer must nevertheless fit the start position, and the second "go" must
  // answer for the endgame.
  engine.send(std::string("position fen ") + Endgame);
  engine.send("stop");
  std::vector<std::string> lines = engine.readUntil("bestmove", Patience);
  auto start = Board(StartFen);
  EXPECT_TRUE(IsLegalMoveText(*start, BestMove(lines))) << lines.back();

  engine.send("go depth 2");
  lines = engine.readUntil("bestmove", Patience);
  auto endgame = Board(Endgame);
  EXPECT_TRUE(IsLegalMoveText(*endgame, BestMove(lines))) << lines.back();
}

TEST_F(SearchProtocolTest, PonderhitActsOnTheStopDecidedWhilePondering) {
  // The depth limit is met after iteration 2, but no move may be given while pondering. The engine
  // therefore prints the reason, goes on to iteration 3, and answers once "ponderhit" arrives.
  engine.send("go ponder depth 2");
  std::vector<std::string> lines = engine.readUntil("info depth 3", Patience);
  ASSERT_EQ(lines.back(), "info depth 3") << "pondering stopped by itself";
  EXPECT_NE(std::find(lines.begin(), lines.end(), "stop for depth limit"), lines.end());
  engine.send("ponderhit");
  lines = engine.readUntil("bestmove", Patience);
  EXPECT_FALSE(BestMove(lines).empty()) << lines.back();
}

// Answers that need no search, each followed by nothing else.
struct EarlyAnswerCase {
  const char* name;
  const char* fen;
  const char* go;
  std::vector<std::string> patterns;  // "<last>" stands for the last legal move
};

// Without a legal move: the Cannon on d8 fires over the Knight on d7 down the whole d-file, and on
// e1 the King would face Black's on e7. With a single one: the Rook on b2 checks the King on d2,
// e2 is on the Rook's rank and d3 is outside the palace, so only d2d1 is left, and one iteration
// is enough despite depth 5. Its variation and ponder move may go on with further moves, hence the
// '*' and the two alternatives.
const EarlyAnswerCase EarlyAnswerCases[] = {
    {"depth zero", StartFen, "go depth 0", {"info score #", "nobestmove"}},
    {"no legal move", "9/3c5/3nk4/9/9/1r7/9/9/3K5/9 w", "go depth 5", {"nobestmove for no legal move"}},
    {"drawn material",
     "4k4/4a4/9/9/9/9/9/4B4/9/4K4 w",
     "go depth 5",
     {"info depth 0 seldepth 0 score 0 time # nodes 0 pv <last>", "stop for draw", FinalLine, "bestmove <last>"}},
    {"single legal move",
     "9/4k4/9/9/9/9/9/1r1K5/9/9 w",
     "go depth 5",
     {"easy search time is #", "info depth 1", "info depth 1 seldepth # score # time # nodes # pv <last>*",
      "info seldepth # time # nodes # nps #", "stop for depth limit", FinalLine,
      "bestmove <last>|bestmove <last> ponder @"}},
};

TEST_F(SearchProtocolTest, AnswersWithoutSearching) {
  for (const EarlyAnswerCase& c : EarlyAnswerCases) {
    SCOPED_TRACE(c.name);
    auto pos = Board(c.fen);
    // The drawn case has several legal moves and answers with the last one generated, so the
    // expected text depends on this generator's order. Without legal moves the text is empty, and
    // that case's pattern does not use it.
    MoveList legal;
    GenerateRootMoves(legal, *pos);
    const std::string last = legal.count > 0 ? MoveText(legal.moves[legal.count - 1]) : "";

    engine.send(std::string("position fen ") + c.fen);
    ExpectLines(engine.reply(c.go, Patience), c.patterns, last);
  }
}

// The score and the first move of the last principal-variation line.
bool LastVariation(const std::vector<std::string>& lines, int& score, std::string& first) {
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    if (!LineMatches(*line, "info depth # seldepth # score # time # nodes # pv ~")) continue;
    // The offsets skip " score " (7 characters) and " pv " (4); the matched pattern guarantees
    // that both are found. A move text is 4 characters long.
    score = std::atoi(line->c_str() + line->find(" score ") + 7);
    first = line->substr(line->find(" pv ") + 4, 4);
    return true;
  }
  return false;
}

// First moves that mate as fast as a puzzle's listed move, which the puzzle
// file misses: after C4k3/4a4/4R4/9/N8/6B2/9/4K4/8C/5p3 w, a5b7 mates in
// three too (f0e0 e7e8 e0d0 b7c9, and every other defence sooner), as
// Fairy-Stockfish confirms. The classic search finds the listed move.
bool IsSecondMate(const std::string& board, const std::string& move) {
  return board == "C4k3/4a4/4R4/9/N8/6B2/9/4K4/8C/5p3" && move == "a5b7";
}

// Each puzzle: the side to move mates in n, and only the listed first move
// does it in n. At depth 2n - 1 the engine must report a mate, never one
// shorter than n, and the listed move when its mate takes n moves, in both
// styles. (The search ends at the first mate it finds, which may take
// longer than n.)
TEST_F(SearchProtocolTest, FindsTheMatesInBothStyles) {
  for (const char* style : {"classic", "strong"}) {
    SCOPED_TRACE(style);
    engine.send(std::string("setoption Style ") + style);
    std::ifstream file(std::string(ZELKA_TEST_DATA) + "/mates.txt");
    ASSERT_TRUE(file.is_open());
    int puzzles = 0;
    for (std::string line; std::getline(file, line);) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream fields(line);
      std::string board, side, separator, mate, listedMove;
      int n = 0;
      fields >> board >> side >> separator >> mate >> n >> separator >> listedMove;
      ASSERT_EQ(mate, "mate") << line;
      SCOPED_TRACE(line);
      ++puzzles;

      engine.reply("clearhash");
      engine.send("position fen " + board + " " + side);
      engine.send("go depth " + std::to_string(2 * n - 1));
      std::vector<std::string> lines = engine.readUntil("bestmove", Patience);
      int score = 0;
      std::string first;
      ASSERT_TRUE(LastVariation(lines, score, first)) << testing::PrintToString(lines);
      EXPECT_EQ(BestMove(lines), first);
      ASSERT_GE(score, MateThreshold) << testing::PrintToString(lines);
      const int mateMoves = (MateValue - score + 1) / 2;
      EXPECT_GE(mateMoves, n);
      if (mateMoves == n && !(std::string(style) == "strong" && IsSecondMate(board, first))) {
        EXPECT_EQ(first, listedMove);
      }
    }
    EXPECT_GT(puzzles, 0);
  }
}

// Black's King steps back and red, who checked at every move, has repeated
// the position: a win by the perpetual check, scored above every mate and
// so at a full window's side. Both styles take it as the best move (the
// strong root must not read it as a fail high).
TEST_F(SearchProtocolTest, TakesAPerpetualCheckWinAtTheRootInBothStyles) {
  for (const char* style : {"classic", "strong"}) {
    SCOPED_TRACE(style);
    engine.send(std::string("setoption Style ") + style);
    engine.send("position fen 3k5/9/6n2/9/4R4/9/9/9/9/5K3 w moves e5d5 d9e9 d5e5");
    engine.send("go depth 6");
    const std::vector<std::string> lines = engine.readUntil("bestmove", Patience);
    EXPECT_EQ(BestMove(lines), "e9d9") << testing::PrintToString(lines);
  }
}

}  // namespace
