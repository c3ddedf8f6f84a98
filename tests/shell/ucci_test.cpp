// The handshake and the command loop, through the real engine.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "driver_fixture.h"
#include "engine_process.h"

namespace {

using Lines = std::vector<std::string>;

// "id birth Mmm D YYYY hh:mm:ss" with single blanks and no padded day.
bool IsBirthLine(const std::string& line) {
  // Three letters and the terminating zero, which is why the scan below limits the month to %3s.
  char month[4];
  int day, year, hours, minutes, seconds, length = 0;
  // %n stores how many characters were read but is not counted in the result, so a full match
  // returns 6. If the scan fails earlier, length keeps its 0.
  if (std::sscanf(line.c_str(), "id birth %3s %d %d %d:%d:%d%n", month, &day, &year, &hours, &minutes, &seconds,
                  &length) != 6)
    return false;
  char rebuilt[64];
  // sscanf accepts extra blanks and padded numbers, so the line is written again in the strict
  // form and compared. A day given as "05" is rebuilt as "5" and no longer matches.
  std::snprintf(rebuilt, sizeof rebuilt, "id birth %s %d %04d %02d:%02d:%02d", month, day, year, hours, minutes,
                seconds);
  return line == rebuilt && static_cast<std::size_t>(length) == line.size() && day >= 1 && day <= 31;
}

TEST(Handshake, PrintsTheIdentificationTheOptionsAndAnswers) {
  EngineProcess engine;
  engine.sendRaw("ucci\nisready\nquit\n");
  Lines lines = engine.readUntil("bye", 10000);
  EXPECT_EQ(engine.waitExit(5000), 0);
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_TRUE(IsBirthLine(lines[5])) << lines[5];
  lines[5] = "id birth";
  EXPECT_EQ(lines, (Lines{
                       "protocol UCCI",
                       "id name zelka 0.2",
                       "id copyright " ZELKA_COPYRIGHT,
                       "id author qorvel",
                       "id user Unknown User",
                       "id birth",
                       // Front ends read the options up to "ucciok".
                       "option name Hash type spin default 16 min 4 max 1024",
                       "option name Ponder type check default false",
                       "option name BookFile type string default book.dat",
                       "option name NullMove Reduction type spin default 2 min 1 max 3",
                       "option name History Pruning type check default true",
                       "option name Move Overhead type spin default 100 min 0 max 5000",
                       "option name MultiPV type spin default 1 min 1 max 128",
                       "option name Threads type spin default 1 min 1 max 256",
                       "option name Style type combo default classic var classic var strong",
                       "option name EvalFile type string default <empty>",
                       "ucciok",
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
      {"setoption hash 8", {}},
      {"setoption name Unknown value 3", {"no option named Unknown"}},
      {"setoption name Hash value many", {"option Hash takes a number from 4 to 1024, not \"many\""}},
      {"setoption NullMove Reduction three", {"option NullMove Reduction takes a number from 1 to 3, not \"three\""}},
      {"setoption BookFile", {"option BookFile takes a file name"}},
      {"setoption Style strong", {}},
      {"setoption name style value Classic", {}},
      {"setoption Style fast", {"option Style takes classic or strong, not \"fast\""}},
      {"setoption loadbook", {}},
      {"setoption newgame", {}},
      {"banmoves h2e2 x", {}},
      {" \t ", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(engine.reply(c.line), c.printed) << '"' << c.line << '"';
}

// "d" draws the game position: its ranks from black's side, its FEN and key.
TEST_F(CommandLoop, DShowsTheBoardItsFenAndKey) {
  ASSERT_EQ(engine.reply("position startpos moves h2e2"), Lines{});
  const Lines lines = engine.reply("D");
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[8], " 2 | . C . . C . . . . |");
  // The six fields of a FEN, where "getcurfen" keeps UCCI's form.
  EXPECT_EQ(lines[13], "Fen: rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C4/9/RNBAKABNR b - - 1 1");
  EXPECT_EQ(engine.reply("getcurfen"), Lines{"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C4/9/RNBAKABNR b - - 1"});
  EXPECT_TRUE(lines[14].starts_with("Key: ")) << lines[14];
}

// UCI's time words meet UCCI too: "movetime" is a time for this move, not
// a search until "stop".
TEST_F(CommandLoop, GoMovetimeAndUciClocksAnswer) {
  for (const char* go : {"go movetime 200", "go wtime 2000 btime 2000 winc 100 binc 100"}) {
    SCOPED_TRACE(go);
    engine.send(go);
    const Lines lines = engine.readUntil("bestmove", 20000);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().starts_with("bestmove ")) << lines.back();
    for (const std::string& line : lines) EXPECT_FALSE(line.starts_with("unknown command:")) << line;
  }
}

// Through the real engine, a negative time is refused at once: it used to
// search until "stop".
TEST_F(CommandLoop, ANegativeMovetimeIsRefusedAtOnce) {
  engine.send("go movetime -5");
  EXPECT_EQ(engine.readUntil("nobestmove", 5000), (Lines{"go movetime cannot be below 0", "nobestmove"}));
  EXPECT_EQ(engine.reply("status"), Lines{"idle"});
}

// The deepest ply printed is never below the depth; a drawn position is
// answered with its score and its move.
TEST_F(CommandLoop, SeldepthIsNeverBelowTheDepthAndADrawHasItsScore) {
  engine.reply("openbook off");
  engine.send("go depth 6");
  int variations = 0;
  for (const std::string& line : engine.readUntil("bestmove", 30000)) {
    int depth = 0, seldepth = 0;
    if (std::sscanf(line.c_str(), "info depth %d seldepth %d score", &depth, &seldepth) != 2) continue;
    ++variations;
    EXPECT_GE(seldepth, depth) << line;
  }
  EXPECT_GE(variations, 6);
  ASSERT_EQ(engine.reply("position fen 3k5/9/9/9/9/9/9/9/9/4K4 w"), Lines{});
  engine.send("go depth 3");
  const Lines draw = engine.readUntil("bestmove", 10000);
  ASSERT_FALSE(draw.empty());
  EXPECT_TRUE(LineMatches(draw[0], "info depth 0 seldepth 0 score 0 time # nodes 0 pv @")) << draw[0];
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
  // The line has 70013 characters, well over the limit. It must give one message, with no part of
  // the rest read as another command, and "status" then shows that the loop still answers.
  std::string tooLong = "position fen " + std::string(70000, '9');
  EXPECT_EQ(engine.reply(tooLong), (Lines{"command line too long, limit 65535 characters"}));
  EXPECT_EQ(engine.reply("status"), (Lines{"idle"}));
}

TEST_F(CommandLoop, ATooLongLineDuringASearchIsRefusedAndStopStillWorks) {
  // A bare "go" has no limit and waits for "stop", so the long line arrives before the answer is
  // due.
  engine.send("go");
  engine.send(std::string(70000, 'x'));
  engine.send("stop");
  Lines lines = engine.readUntil("bestmove", 20000);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines.back().starts_with("bestmove ")) << lines.back();
  // The message may come anywhere among the lines of the search, so the whole list is looked
  // through.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "command line too long, limit 65535 characters"), lines.end());
}

// A front end that dies closes the engine's input: the engine answers what
// it was asked and ends, instead of living on as an orphan.
TEST_F(CommandLoop, TheEndOfInputEndsTheEngineAfterItsAnswer) {
  const struct {
    const char* lines;
    // Whether a "bestmove" must come before the engine ends; it is true for the rows that contain
    // a "go".
    bool answers;
  } cases[] = {
      {"", false},
      {"isready\n", false},
      {"go depth 3\n", true},
      {"go infinite\n", true},
      {"go\n", true},
      {"go ponder time 30\n", true},
      {"go ponder\n", true},
      {"go depth 64\n", true},  // a limit: finishes, however long that takes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    // This engine hides the one of the fixture. Every row needs its own, because closing the input
    // ends the process.
    EngineProcess engine;
    ASSERT_FALSE(engine.ucci().empty());
    // Not a book position, and a mate in one, so that every search is short.
    engine.send("position fen 2bnk2n1/4a4/5a2r/6pR1/c2P4p/P2C4P/r2R2P2/3A1pN1B/9/1NBAK4 w");
    engine.sendRaw(c.lines);
    // No "stop" or "ponderhit" can follow now, so the end of input alone must bring the infinite
    // and pondering searches to their answer.
    engine.closeInput();
    const Lines lines = engine.readUntil("bestmove", 30000);
    // Rows without a search may return no lines, or just "readyok", so the empty list is tested
    // before its last line is looked at.
    EXPECT_EQ(!lines.empty() && lines.back().starts_with("bestmove "), c.answers);
    EXPECT_EQ(engine.waitExit(10000), 0);
  }
}

}  // namespace
