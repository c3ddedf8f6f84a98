// What a front end relies on, through the real engine: every "go" gets one
// answer, an empty clock gets it at once, pondering and analysis answer only
// when told, and "stop" is answered promptly however many lines wait before it.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "driver_fixture.h"
#include "engine_process.h"
#include "search/driver.h"

namespace {

using Lines = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

constexpr int Patience = 60000;  // milliseconds; generous for sanitizer builds
// An answer that must come at once comes within this, even under the sanitizers.
constexpr int AtOnce = 1000;

constexpr const char* MiddleGameFen = "1rbak1bnr/4a4/n8/p1p1p1p1p/3R4c/P7P/2P1c1P2/NC2B2CN/9/2BAKA2R w";
// Red mates at once with h6h9.
constexpr const char* MateInOne = "2bnk2n1/4a4/5a2r/6pR1/c2P4p/P2C4P/r2R2P2/3A1pN1B/9/1NBAK4 w";

bool IsAnswer(const std::string& line) { return line.starts_with("bestmove") || line.starts_with("nobestmove"); }

int CountIf(const Lines& lines, bool (*test)(const std::string&)) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), test));
}

class Answers : public testing::Test {
 protected:
  void SetUp() override {
    InitTablesOnce();
    engine.ucci();
    engine.reply("openbook off");
  }

  // The lines up to and including the first answer; `milliseconds` is how
  // long it took from the call.
  Lines ReadAnswer(int timeoutMs, long long& milliseconds) {
    const Clock::time_point start = Clock::now();
    Lines lines;
    const Clock::time_point deadline = start + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < deadline) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      std::optional<std::string> line = engine.readLine(static_cast<int>(left));
      if (!line) break;
      lines.push_back(*line);
      if (IsAnswer(*line)) break;
    }
    milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    return lines;
  }

  // Whatever the engine prints before it answers "isready".
  Lines Pending() { return engine.reply("", Patience); }

  EngineProcess engine;
};

struct GoCase {
  const char* go;
  const char* answer;  // the start of the answer line
  bool atOnce;         // the clock is empty, or the command is refused
};

TEST_F(Answers, EveryGoGetsExactlyOneAnswer) {
  // A front end waits for an answer to every "go": a refused one says
  // "nobestmove", an empty clock gets a move at once.
  const GoCase cases[] = {
      {"go depth 65", "nobestmove", true},
      {"go depth -1", "nobestmove", true},
      {"go movestogo -1", "nobestmove", true},
      {"go time", "nobestmove", true},
      {"go depth", "nobestmove", true},
      {"go movestogo", "nobestmove", true},
      {"go increment", "nobestmove", true},
      {"go nodes", "nobestmove", true},
      {"go depth 0", "nobestmove", true},
      {"go time 0", "bestmove ", true},
      {"go time 0 increment 1", "bestmove ", true},
      {"go time -5", "bestmove ", true},
      {"go movestogo 1", "bestmove ", true},
      {"go increment 0", "bestmove ", true},
      {"go depth 20 time 0", "bestmove ", true},
      {"go depth 2 opptime 10 oppmovestogo 5 oppincrement 2 draw", "bestmove ", false},
      {"go nodes 30000", "bestmove ", false},
      {"go time 1 movestogo 1", "bestmove ", false},
  };
  for (const GoCase& c : cases) {
    SCOPED_TRACE(c.go);
    engine.send(std::string("position fen ") + MiddleGameFen);
    engine.send(c.go);
    long long milliseconds = 0;
    const Lines lines = ReadAnswer(Patience, milliseconds);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().starts_with(c.answer)) << lines.back();
    if (c.atOnce) {
      EXPECT_LT(milliseconds, AtOnce);
    }
    for (const std::string& line : lines) EXPECT_FALSE(line.starts_with("unknown command")) << line;
    // Nothing more is coming: no second answer.
    EXPECT_EQ(CountIf(Pending(), IsAnswer), 0);
  }
}

TEST_F(Answers, NodesLimitsTheSearch) {
  engine.send(std::string("position fen ") + MiddleGameFen);
  engine.send("go nodes 30000");
  const Lines lines = engine.readUntil("bestmove", Patience);
  ASSERT_FALSE(lines.empty());
  long long nodes = -1;
  ASSERT_EQ(std::sscanf(lines.end()[-2].c_str(), "info time %*d nodes %lld", &nodes), 1) << lines.end()[-2];
  EXPECT_GE(nodes, 30000);
  EXPECT_LE(nodes, 30000 + 2 * SearchPollInterval);
}

struct HeldCase {
  const char* name;
  const char* fen;
  const char* go;
  const char* release;  // "ponderhit" or "stop"
  const char* answer;
};

// Pondering and analysis never answer before "ponderhit" or "stop", even
// when the answer is found at once; meanwhile the engine keeps answering.
TEST_F(Answers, PonderingAndAnalysisHoldTheirAnswer) {
  const HeldCase cases[] = {
      {"mate found while pondering", MateInOne, "go ponder time 30", "ponderhit", "bestmove h6h9"},
      {"mate found in analysis", MateInOne, "go infinite", "stop", "bestmove h6h9"},
      {"drawn material in analysis", "4k4/4a4/9/9/9/9/9/4B4/9/4K4 w", "go", "stop", "bestmove "},
      {"a single move in analysis", "9/4k4/9/9/9/9/9/1r1K5/9/9 w", "go infinite", "stop", "bestmove "},
      {"no legal move while pondering", "9/3c5/3nk4/9/9/1r7/9/9/3K5/9 w", "go ponder", "stop",
       "nobestmove for no legal move"},
      {"empty clock while pondering", MiddleGameFen, "go ponder time -1671 increment 1", "ponderhit", "bestmove "},
      {"a draw offer with the hit", MateInOne, "go ponder time 30", "ponderhit draw", "bestmove h6h9"},
  };
  for (const HeldCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine.send(std::string("position fen ") + c.fen);
    engine.send(c.go);
    // Time for the search to end by itself: everything it prints is read.
    const Lines searched = engine.readUntil("(never)", 500);
    EXPECT_EQ(CountIf(searched, IsAnswer), 0) << testing::PrintToString(searched);
    const Lines busy = engine.reply("status", Patience);
    ASSERT_FALSE(busy.empty());
    EXPECT_EQ(busy.back(), "busy");
    EXPECT_EQ(CountIf(busy, IsAnswer), 0) << testing::PrintToString(busy);

    engine.send(c.release);
    long long milliseconds = 0;
    const Lines lines = ReadAnswer(Patience, milliseconds);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().starts_with(c.answer)) << lines.back();
    EXPECT_LT(milliseconds, AtOnce);
    EXPECT_EQ(engine.reply("status"), Lines{"idle"});
  }
}

TEST_F(Answers, StopBehindTenThousandLinesIsAnsweredAndTheLinesAfterItWait) {
  engine.send(std::string("position fen ") + MiddleGameFen);
  engine.send("go infinite");
  engine.readUntil("info depth 2", Patience);
  std::string flood;
  for (int i = 0; i < 10000; ++i) flood += "isready\n";
  const Clock::time_point sent = Clock::now();
  engine.sendRaw(flood + "stop\nposition fen " + MateInOne + "\ngo depth 1\n");

  Lines lines = engine.readUntil("bestmove", Patience);
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent).count();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "readyok"), 10000);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines.back().starts_with("bestmove ")) << lines.back();
  EXPECT_LT(milliseconds, 5 * AtOnce);
  // The "position" and "go" behind the "stop" were kept for the command loop.
  lines = engine.readUntil("bestmove", Patience);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "bestmove h6h9");
}

// The easy-move test before the first iteration obeys the clock: in this
// position its light searches alone once took 16 s of a 0.5 s budget.
TEST_F(Answers, TheEasyMoveTestKeepsToTheClock) {
  engine.send(
      "position fen rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1 moves h2e2 h9g7 h0g2 "
      "i9h9 i0h0 b9c7 e2c2 c6c5 h0h4 b7a7 d0e1 a9b9 b2b4 h7i7 h4d4 g6g5 g3g4 g7f5 d4e4 i7e7 e4f4 g5g4 f4g4 e7g7 "
      "b4e4 f9e8 c2c5 c9e7 c5c6 b9b6 c6i6 e6e5 i6i4 g7g2 e4e7 g9e7 g4g2 b6b1 g2g6 a7b7 c0e2 b7b0 g6c6 b1b7 i4i7 "
      "h9h7 i7i6 f5e3 i6a6 e5e4 a6b6 b0b1 c3c4 e3c2 c4c5 e7c5 c6c5 c2e1 b6i6 e1g2 c5g5 g2f4 g5g9 e8f9 i6i9 h7f7 "
      "f0e1 c7e6 a0a1 b1b3 g9g3 f9e8 g3g9 e8f9 a1b1 e6d4 i9h9 b7e7 g9g3 f9e8 h9h4 f7g7 g3d3 g7g5 h4g4 e7e6 b1b2 "
      "b3b5 d3h3 e4e3 h3e3 e6e3 g4d4 f4h3 d4c4 e3c3 i3i4 b5d5 c4c9 c3c9 b2b1 c9c3 a3a4 h3g1 e0d0 d5d8 e2c0 g5d5 "
      "e1d2");
  engine.send("go time 1 movestogo 2");
  long long milliseconds = 0;
  const Lines lines = ReadAnswer(Patience, milliseconds);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines.back().starts_with("bestmove ")) << lines.back();
  EXPECT_LT(milliseconds, 3 * AtOnce);
  // Each stop rule says so once, not at every check.
  EXPECT_LE(std::count(lines.begin(), lines.end(), "stop for time limit 1"), 2);
  EXPECT_LE(std::count(lines.begin(), lines.end(), "stop for time limit 2"), 1);
}

TEST_F(Answers, BanmovesKeepsMovesOutOfTheRootUntilTheNextPosition) {
  const std::string position = std::string("position fen ") + MateInOne;
  engine.send(position);
  EXPECT_EQ(engine.reply("banmoves h6h9 a0a1"), Lines{});
  engine.send("go depth 3");
  const Lines lines = engine.readUntil("bestmove", Patience);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines.back().starts_with("bestmove ")) << lines.back();
  EXPECT_FALSE(lines.back().starts_with("bestmove h6h9")) << lines.back();

  engine.send(position);
  engine.send("go depth 3");
  EXPECT_EQ(engine.readUntil("bestmove", Patience).back(), "bestmove h6h9");
}

}  // namespace
