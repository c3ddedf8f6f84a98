// A front end that dies: at the end of its input the engine answers once
// and exits, in both protocols, whatever search runs on however many
// threads, also one that has no limit left after "ponderhit".

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine_process.h"

namespace {

using Lines = std::vector<std::string>;

struct EndOfInputCase {
  const char* name;
  bool uci;
  const char* commands;  // after the position, before the input ends
};

class EndOfInput : public testing::TestWithParam<EndOfInputCase> {};

TEST_P(EndOfInput, AnswersOnceAndEndsEverySearch) {
  const EndOfInputCase& c = GetParam();
  EngineProcess engine;
  if (c.uci) {
    ASSERT_FALSE(engine.uci().empty());
    engine.send("setoption name Threads value 2");
    engine.send("setoption name OwnBook value false");
  } else {
    ASSERT_FALSE(engine.ucci().empty());
    engine.send("setoption Threads 2");
    engine.send("setoption OwnBook false");
  }
  engine.send("position startpos moves h2e2 h9g7");
  engine.sendRaw(c.commands);
  engine.closeInput();

  // Generous: the search ends at its next check, well within a second.
  Lines lines = engine.readUntil("bestmove", 30000);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines.back().starts_with("bestmove ")) << lines.back();
  EXPECT_EQ(engine.waitExit(10000), 0);
  while (std::optional<std::string> line = engine.readLine(200)) lines.push_back(*line);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("bestmove"); }),
            1);
}

INSTANTIATE_TEST_SUITE_P(
    BothProtocols, EndOfInput,
    testing::Values(EndOfInputCase{"UciPonderThenPonderhit", true, "go ponder\nponderhit\n"},
                    EndOfInputCase{"UciPonderSearchMovesThenPonderhit", true,
                                   "go ponder searchmoves h0g2 b0c2\nponderhit\n"},
                    EndOfInputCase{"UciPonder", true, "go ponder\n"},
                    EndOfInputCase{"UciInfiniteSearchMoves", true, "go infinite searchmoves h0g2\n"},
                    EndOfInputCase{"UcciPonderThenPonderhit", false, "go ponder\nponderhit\n"},
                    EndOfInputCase{"UcciPonderBannedThenPonderhit", false, "banmoves h0g2\ngo ponder\nponderhit\n"},
                    EndOfInputCase{"UcciInfinite", false, "go infinite\n"}),
    [](const testing::TestParamInfo<EndOfInputCase>& info) { return std::string(info.param.name); });

}  // namespace
