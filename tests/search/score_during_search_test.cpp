// "score" read while the engine searches evaluates on a state of its own:
// whatever the evaluation writes for it never reaches the search.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine_process.h"

namespace {

constexpr int Patience = 60000;  // milliseconds; generous for sanitizer builds

// The node count of the final statistics line and the best move: what the
// search answered, without the times.
std::string Answer(const std::vector<std::string>& lines) {
  long long nodes = -1;
  for (const std::string& line : lines)
    if (line.find(" cpuload ") != std::string::npos) std::sscanf(line.c_str(), "info time %*d nodes %lld", &nodes);
  return "nodes " + std::to_string(nodes) + ", " + (lines.empty() ? "" : lines.back());
}

TEST(ScoreDuringSearch, LeavesTheSearchsAnswerUnchanged) {
  EngineProcess engine;
  engine.ucci();
  // With the recogniser on, evaluating the lone Cannon clears the null-move
  // flag of whichever evaluation state it runs on; the start position's
  // search, searched afresh each time, needs null moves for its answer.
  engine.reply("useendgame on");
  engine.reply("openbook off");
  const char* searched = "position fen rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1";
  engine.reply(searched);
  engine.reply("clearhash");
  engine.send("go depth 6");
  const std::vector<std::string> alone = engine.readUntil("bestmove", Patience);

  engine.reply(searched);
  engine.reply("clearhash");
  // Sent together: the search reads the last two at its first poll.
  engine.send("go depth 6");
  engine.send("position fen r3k4/9/9/9/9/9/9/4C4/9/3K5 w - - 0 1");
  engine.send("score");
  const std::vector<std::string> interrupted = engine.readUntil("bestmove", Patience);

  EXPECT_NE(std::find(interrupted.begin(), interrupted.end(), "info score -97"), interrupted.end())
      << testing::PrintToString(interrupted);
  EXPECT_EQ(Answer(interrupted), Answer(alone));
  engine.send("quit");
  EXPECT_EQ(engine.waitExit(Patience), 0);
}

}  // namespace
