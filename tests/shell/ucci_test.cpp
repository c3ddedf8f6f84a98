// The handshake and the command loop, through the real engine.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine_process.h"

namespace {

using Lines = std::vector<std::string>;

// "id birth Mmm D YYYY hh:mm:ss" with single blanks and no padded day.
bool IsBirthLine(const std::string& line) {
  char month[4];
  int day, year, hours, minutes, seconds, length = 0;
  if (std::sscanf(line.c_str(), "id birth %3s %d %d %d:%d:%d%n", month, &day, &year, &hours, &minutes, &seconds,
                  &length) != 6)
    return false;
  char rebuilt[64];
  std::snprintf(rebuilt, sizeof rebuilt, "id birth %s %d %04d %02d:%02d:%02d", month, day, year, hours, minutes,
                seconds);
  return line == rebuilt && static_cast<std::size_t>(length) == line.size() && day >= 1 && day <= 31;
}

TEST(Handshake, PrintsTheIdentificationTheOptionsAndAnswers) {
  EngineProcess engine;
  engine.sendRaw("ucci\nisready\nquit\n");
  Lines lines = engine.readUntil("bye", 10000);
  EXPECT_EQ(engine.waitExit(5000), 0);
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_TRUE(IsBirthLine(lines[5])) << lines[5];
  lines[5] = "id birth";
  EXPECT_EQ(lines, (Lines{
                       "protocol UCCI",
                       "id name zelka 0.2",
                       "id copyright " ZELKA_COPYRIGHT,
                       "id author qorvel",
                       "id user Unknown User",
                       "id birth",
                       "ucciok",
                       "option name Hash type spin default 16 min 4 max 1024",
                       "option name Ponder type check default false",
                       "option name BookFile type string default book.dat",
                       "option name NullMove Reduction type spin default 2 min 1 max 3",
                       "option name History Pruning type check default true",
                       "readyok",
                       "bye",
                   }));
}

class CommandLoop : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(engine.ucci().empty()); }
  EngineProcess engine;
};

TEST_F(CommandLoop, Replies) {
  const struct {
    const char* line;
    Lines printed;
  } cases[] = {
      {"isready now", {"unknown UCCI command: isready now"}},
      {"  Hello World", {"unknown UCCI command:   hello world"}},
      {"ucci", {"unknown UCCI command: ucci"}},
      {"status", {"idle"}},
      {"stop", {}},
      {"ponderhit", {}},
      {"endbook", {}},
      {"endbook with words", {}},
      {"setoption name Hash value 64", {}},
      {"setoption loadbook", {}},
      {" \t ", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(engine.reply(c.line), c.printed) << '"' << c.line << '"';
}

TEST_F(CommandLoop, IsReadyInAnyCase) {
  for (const char* line : {"isready", "ISREADY", "  IsReady"}) {
    engine.send(line);
    EXPECT_EQ(engine.readLine(5000), "readyok") << line;
  }
}

TEST_F(CommandLoop, QuitSaysByeAndEndsWithStatusZero) {
  engine.send("quit");
  EXPECT_EQ(engine.readLine(5000), "bye");
  EXPECT_EQ(engine.waitExit(5000), 0);
}

TEST_F(CommandLoop, ATooLongLineIsRefusedAndTheEngineGoesOn) {
  std::string tooLong = "position fen " + std::string(70000, '9');
  EXPECT_EQ(engine.reply(tooLong), (Lines{"command line too long, limit 65535 characters"}));
  EXPECT_EQ(engine.reply("status"), (Lines{"idle"}));
}

TEST_F(CommandLoop, ATooLongLineDuringASearchIsRefusedAndStopStillWorks) {
  engine.send("go");
  engine.send(std::string(70000, 'x'));
  engine.send("stop");
  Lines lines = engine.readUntil("bestmove", 20000);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines.back().starts_with("bestmove ")) << lines.back();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "command line too long, limit 65535 characters"), lines.end());
}

TEST_F(CommandLoop, TheEndOfInputDoesNotEndTheEngine) {
  engine.closeInput();
  EXPECT_EQ(engine.readLine(300), std::nullopt);
  EXPECT_EQ(engine.waitExit(200), -1);  // still running
}

}  // namespace
