// The UCI command loop through the real engine: the handshake, the position
// forms with and without the word "position", the options, every form of
// "go" with its one answer, and the end of input.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "driver_fixture.h"
#include "engine_process.h"

namespace {

using Lines = std::vector<std::string>;

const std::string StartBoard = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR";
// No book knows it, and red mates in one with h6h9.
const std::string MateInOne = "2bnk2n1/4a4/5a2r/6pR1/c2P4p/P2C4P/r2R2P2/3A1pN1B/9/1NBAK4 w";

const Lines UciOptions = {
    "option name Hash type spin default 16 min 4 max 1024",
    "option name Ponder type check default false",
    "option name BookFile type string default book.dat",
    "option name OwnBook type check default true",
    "option name Clear Hash type button",
    "option name UCI_Variant type combo default xiangqi var xiangqi",
    "option name NullMove Reduction type spin default 2 min 1 max 3",
    "option name History Pruning type check default true",
    "option name Move Overhead type spin default 100 min 0 max 5000",
    "option name MultiPV type spin default 1 min 1 max 128",
    "option name Threads type spin default 1 min 1 max 256",
    "option name Style type combo default classic var classic var strong",
    "option name EvalFile type string default <empty>",
};

Lines Handshake() {
  Lines lines = {"id name zelka 0.2", "id author qorvel"};
  lines.insert(lines.end(), UciOptions.begin(), UciOptions.end());
  lines.push_back("uciok");
  return lines;
}

TEST(UciHandshake, NamesTheEngineAndItsOptionsInAnyCaseOfTheWord) {
  for (const char* word : {"uci", "UCI", "  Uci"}) {
    SCOPED_TRACE(word);
    EngineProcess engine;
    engine.send(word);
    engine.send("isready");
    Lines expected = {"protocol UCCI"};
    for (const std::string& line : Handshake()) expected.push_back(line);
    expected.push_back("readyok");
    EXPECT_EQ(engine.readUntil("readyok", 10000), expected);
    engine.send("quit");
    EXPECT_EQ(engine.waitExit(5000), 0);  // without "bye"
    EXPECT_EQ(engine.readLine(100), std::nullopt);
  }
}

class UciLoop : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(engine.uci().empty()); }
  // The "Fen:" line of "d".
  std::string fen() {
    for (const std::string& line : engine.reply("d"))
      if (line.starts_with("Fen: ")) return line.substr(5);
    return "(no Fen line)";
  }
  // The lines of one search, through its "bestmove"; then no second answer
  // may follow before "readyok".
  Lines search(const std::string& go, int timeoutMs = 30000) {
    engine.send(go);
    Lines lines = engine.readUntil("bestmove", timeoutMs);
    EXPECT_EQ(engine.reply(""), Lines{}) << go << ": more after the bestmove";
    return lines;
  }
  EngineProcess engine;
};

TEST_F(UciLoop, Replies) {
  const struct {
    const char* line;
    Lines printed;
  } cases[] = {
      {"foo bar", {"info string unknown command: foo bar"}},
      {"ucci", {"info string unknown command: ucci"}},
      {"debug on", {}},
      {"debug off", {}},
      {"Debug maybe", {"info string debug takes on or off, not \"maybe\""}},
      {"stop", {}},
      {"ponderhit", {}},
      {"ucinewgame", {}},
      {"setoption name Hash value 8", {}},
      {"setoption name move overhead value 30", {}},
      {"SETOPTION NAME MOVE OVERHEAD VALUE 40", {}},
      {"setoption name Clear Hash", {}},
      {"setoption name OwnBook value false", {}},
      {"setoption name UCI_Variant value xiangqi", {}},
      {"setoption name UCI_Variant value shogi", {"info string option UCI_Variant knows only xiangqi, not \"shogi\""}},
      {"setoption name Style value strong", {}},
      {"setoption name Style value", {"info string option Style takes classic or strong, not \"\""}},
      {"setoption name Hash value many", {"info string option Hash takes a number from 4 to 1024, not \"many\""}},
      {"setoption name Threadz value 2", {"info string no option named Threadz"}},
      {" \t ", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(engine.reply(c.line), c.printed) << '"' << c.line << '"';
  // The options as set above, but each line names its default.
  EXPECT_EQ(engine.reply("uci"), Handshake());
}

TEST_F(UciLoop, StartsFromTheInitialPosition) { EXPECT_EQ(fen(), StartBoard + " w - - 0 1"); }

TEST_F(UciLoop, PositionsWithAndWithoutTheWordPosition) {
  const struct {
    std::string line;
    std::string fen;
  } cases[] = {
      // "d" shows the plies since the last capture and the move number.
      {"position startpos", StartBoard + " w - - 0 1"},
      {"position startpos moves h2e2 h9g7", "rnbakab1r/9/1c4nc1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C4/9/RNBAKABNR w - - 2 2"},
      {"startpos moves h2e2", "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C4/9/RNBAKABNR b - - 1 1"},
      {"position startpos moves h2e2 h7e7 e2e6", "rnbakabnr/9/1c2c4/p1p1C1p1p/9/9/P1P1P1P1P/1C7/9/RNBAKABNR b - - 0 2"},
      // The side as w or r for red, b for black, with or without the fields after it.
      {"position fen " + StartBoard + " w - - 0 1", StartBoard + " w - - 0 1"},
      {"position fen " + StartBoard + " r", StartBoard + " w - - 0 1"},
      {"position fen " + StartBoard + " b - - 0 1", StartBoard + " b - - 0 1"},
      {"position fen " + StartBoard + " b 0 1", StartBoard + " b - - 0 1"},
      // From black to move, red's next move is move 2.
      {"position fen " + StartBoard + " b moves h9g7", "rnbakab1r/9/1c4nc1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 1 2"},
      {"fen " + StartBoard + " r moves h2e2", "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C4/9/RNBAKABNR b - - 1 1"},
      {"Position fen " + StartBoard + " w moves", StartBoard + " w - - 0 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(engine.reply(c.line), Lines{});
    EXPECT_EQ(fen(), c.fen);
  }
}

// A refused position says why in one line, keeps the game position and
// refuses every "go" until a position is accepted.
TEST_F(UciLoop, ARefusedPositionKeepsTheGameAndRefusesGo) {
  ASSERT_EQ(engine.reply("position startpos moves h2e2"), Lines{});
  const std::string kept = fen();
  const struct {
    std::string line;
    std::string reason;
  } cases[] = {
      {"position startpos moves h2e2 zz", "move 2 \"zz\" is not a move: from-square and to-square, such as h2e2"},
      {"position startpos moves h2e2 e2e6", "move 2 \"e2e6\" is not legal in its position"},
      {"fen 9/9/9 w", "the FEN is refused: a side has no King"},
      {"position nothing", "no position: startpos, fen FEN or a built-in name, then perhaps moves"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(engine.reply(c.line), Lines{"info string position refused: " + c.reason});
    EXPECT_EQ(fen(), kept);
    EXPECT_EQ(search("go depth 1"),
              (Lines{"info string no position to search, the last was refused: " + c.reason, "bestmove (none)"}));
  }
  EXPECT_EQ(engine.reply("position startpos"), Lines{});
  EXPECT_TRUE(search("go depth 1").back().starts_with("bestmove ")) << "accepted again";
}

// Every "go" gets exactly one "bestmove": by its limit, by "stop" or after
// "ponderhit".
TEST_F(UciLoop, EveryGoFormAnswersOnce) {
  const std::string position = "position fen " + MateInOne;
  ASSERT_EQ(engine.reply("setoption name OwnBook value false"), Lines{});
  const struct {
    const char* go;
    const char* then;  // sent right after the go, or nothing
  } cases[] = {
      {"go depth 3", nullptr},
      {"go nodes 20000", nullptr},
      {"go movetime 300", nullptr},
      {"go wtime 3000 btime 3000", nullptr},
      {"go btime 3000 wtime 3000 winc 100 binc 100", nullptr},
      {"go wtime 30000 btime 30000 movestogo 40", nullptr},
      {"go wtime -20 btime 3000", nullptr},  // a clock already past zero: answer at once
      {"go infinite", "stop"},
      {"go", "stop"},
      {"go ponder wtime 3000 btime 3000", "ponderhit"},
      {"go ponder", "stop"},
      {"go depth 2 searchmoves b0c2 b0a2", nullptr},
      {"go mate 1", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.go);
    ASSERT_EQ(engine.reply(position), Lines{});
    engine.send(c.go);
    if (c.then != nullptr) engine.send(c.then);
    const Lines lines = engine.readUntil("bestmove", 30000);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().starts_with("bestmove ")) << lines.back();
    EXPECT_EQ(engine.reply(""), Lines{}) << "more after the bestmove";
  }
}

TEST_F(UciLoop, SearchMovesAndMateChooseTheMove) {
  ASSERT_EQ(engine.reply("setoption name OwnBook value false"), Lines{});
  ASSERT_EQ(engine.reply("position fen " + MateInOne), Lines{});
  EXPECT_TRUE(search("go depth 3 searchmoves b0c2").back().starts_with("bestmove b0c2")) << "the one move allowed";
  EXPECT_TRUE(search("go mate 1").back().starts_with("bestmove h6h9"));
}

// A search speaks UCI alone: its lines are UCI's info lines, its notices
// info strings, and no UCCI line slips in.
TEST_F(UciLoop, SearchesPrintUciLinesOnly) {
  ASSERT_EQ(engine.reply("setoption name OwnBook value false"), Lines{});
  const Lines lines = search("go depth 4");
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(LineMatches(lines.back(), "bestmove @ ponder @")) << lines.back();
  int variations = 0;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const std::string& line = lines[i];
    const bool variation = LineMatches(line, "info depth # seldepth # score cp # nodes # nps # hashfull # time # pv ~") ||
                           LineMatches(line, "info depth # seldepth # score cp -# nodes # nps # hashfull # time # pv ~");
    variations += variation;
    EXPECT_TRUE(variation || line.starts_with("info string ") || LineMatches(line, "info time # nodes # nps #") ||
                LineMatches(line, "info currmove @ currmovenumber #"))
        << line;
  }
  EXPECT_GE(variations, 4);
}

// MultiPV: one line per best move, ranked after the seldepth as UCI front
// ends read it, the mate first; the answer is the first line's move.
TEST_F(UciLoop, SeveralLinesComeRankedBestFirst) {
  ASSERT_EQ(engine.reply("setoption name OwnBook value false"), Lines{});
  ASSERT_EQ(engine.reply("setoption name MultiPV value 3"), Lines{});
  ASSERT_EQ(engine.reply("position fen " + MateInOne), Lines{});
  const Lines lines = search("go depth 3");
  // The three lines, then the stop notice, the statistics and the answer.
  ASSERT_GE(lines.size(), 6u);
  const std::size_t block = lines.size() - 6;
  EXPECT_TRUE(
      LineMatches(lines[block], "info depth 1 seldepth # multipv 1 score mate 1 nodes # nps # hashfull # time # pv h6h9"))
      << lines[block];
  for (const std::size_t rank : {2u, 3u}) {
    const std::string& line = lines[block - 1 + rank];
    EXPECT_TRUE(line.starts_with("info depth 1 seldepth ") &&
                line.find(" multipv " + std::to_string(rank) + " score cp ") != std::string::npos)
        << line;
  }
  EXPECT_EQ(lines[lines.size() - 3], "info string stop for get mate move");
  EXPECT_EQ(lines.back(), "bestmove h6h9");
}

TEST_F(UciLoop, MateAndNoMoveAnswers) {
  ASSERT_EQ(engine.reply("setoption name OwnBook value false"), Lines{});
  ASSERT_EQ(engine.reply("position fen " + MateInOne), Lines{});
  const Lines mate = search("go depth 3");
  ASSERT_GE(mate.size(), 2u);
  EXPECT_TRUE(LineMatches(mate[0], "info depth 1 seldepth 1 score mate 1 nodes # nps # hashfull # time # pv h6h9"))
      << mate[0];
  EXPECT_EQ(mate.back(), "bestmove h6h9");
  // Red is mated: the answer says so and names no move.
  ASSERT_EQ(engine.reply("position fen 9/3c5/3nk4/9/9/1r7/9/9/3K5/9 w"), Lines{});
  EXPECT_EQ(search("go depth 3"), (Lines{"info depth 0 score mate 0", "bestmove (none)"}));
  // Analysis answers only when told to stop, even with nothing to search.
  engine.send("go infinite");
  EXPECT_EQ(engine.reply(""), Lines{});
  EXPECT_EQ(search("stop"), (Lines{"info depth 0 score mate 0", "bestmove (none)"}));
  ASSERT_EQ(engine.reply("position startpos"), Lines{});
  const Lines evaluation = search("go depth 0");
  ASSERT_EQ(evaluation.size(), 2u);
  EXPECT_TRUE(LineMatches(evaluation[0], "info depth 0 score cp #")) << evaluation[0];
  EXPECT_EQ(evaluation[1], "bestmove (none)");
}

TEST_F(UciLoop, ARefusedGoSaysWhyAndAnswersNone) {
  const struct {
    const char* go;
    const char* reason;
  } cases[] = {
      {"go depth", "go depth needs a number of plies"},
      {"go depth 65", "go depth takes a number of plies from 0 to 64"},
      {"go movestogo -1 wtime 100", "go movestogo cannot be below 0"},
      {"go wtime", "go wtime needs a number of milliseconds"},
      {"go movetime", "go movetime needs a number of milliseconds"},
      {"go mate", "go mate needs a number of moves"},
      {"go mate 0", "go mate takes a number of moves from 1 on"},
      {"go nodes", "go nodes needs a number of nodes"},
      {"go searchmoves a0a5", "go searchmoves: a0a5 is not a legal move in this position"},
      // Refused at once rather than searched until "stop", or on a value read as 0.
      {"go movetime -5", "go movetime cannot be below 0"},
      {"go wtime abc btime 1000", "go wtime needs a number of milliseconds, not \"abc\""},
      {"go depth x", "go depth needs a number of plies, not \"x\""},
      {"go nodes -5", "go nodes cannot be below 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.go);
    EXPECT_EQ(search(c.go), (Lines{std::string("info string ") + c.reason, "bestmove (none)"}));
  }
}

// The figures a front end shows: the rate of every line is its nodes over
// its milliseconds (at least 1), also in the first second; the deepest ply is
// never below the depth; a drawn position is answered with its score.
TEST_F(UciLoop, EveryLineShowsTrueFigures) {
  ASSERT_EQ(engine.reply("setoption name OwnBook value false"), Lines{});
  const Lines lines = search("go depth 6");
  int variations = 0;
  for (const std::string& line : lines) {
    int depth = 0, seldepth = 0, time = 0;
    long long nodes = 0, nps = 0;
    if (std::sscanf(line.c_str(), "info depth %d seldepth %d score %*s %*d nodes %lld nps %lld hashfull %*d time %d",
                    &depth, &seldepth, &nodes, &nps, &time) == 5) {
      ++variations;
      EXPECT_GE(seldepth, depth) << line;
    } else if (std::sscanf(line.c_str(), "info time %d nodes %lld nps %lld", &time, &nodes, &nps) != 3) {
      continue;
    }
    EXPECT_EQ(nps, std::llround(nodes * 1000.0 / std::max(time, 1))) << line;
    if (nodes > 0) {
      EXPECT_GT(nps, 0) << line;
    }
  }
  EXPECT_GE(variations, 6);
  // Two Kings alone: a draw, answered without a search.
  ASSERT_EQ(engine.reply("position fen 3k5/9/9/9/9/9/9/9/9/4K4 w"), Lines{});
  const Lines draw = search("go depth 3");
  ASSERT_FALSE(draw.empty());
  EXPECT_TRUE(LineMatches(draw[0], "info depth 0 score cp 0 time # nodes 0 pv @")) << draw[0];
  EXPECT_TRUE(draw.back().starts_with("bestmove ")) << draw.back();
}

TEST_F(UciLoop, UnknownGoWordsAreNamedAndSkipped) {
  ASSERT_EQ(engine.reply("setoption name OwnBook value false"), Lines{});
  const Lines lines = search("go time 5 depth 1");  // "time" is UCCI's word, not UCI's
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "info string go: unknown word \"time\" skipped");
  EXPECT_EQ(lines[1], "info string go: unknown word \"5\" skipped");
  EXPECT_TRUE(lines.back().starts_with("bestmove ")) << lines.back();
}

TEST_F(UciLoop, IsReadyIsAnsweredDuringASearch) {
  engine.send("go infinite");
  engine.send("isready");
  EXPECT_EQ(engine.readUntil("readyok", 10000).back(), "readyok");
  engine.send("stop");
  EXPECT_TRUE(engine.readUntil("bestmove", 10000).back().starts_with("bestmove "));
}

TEST_F(UciLoop, TheBoardShowsItsRanksFenAndKey) {
  const Lines lines = engine.reply("d");
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[1], " 9 | r n b a k a b n r |");
  EXPECT_EQ(lines[3], " 7 | . c . . . . . c . |");
  EXPECT_EQ(lines[10], " 0 | R N B A K A B N R |");
  EXPECT_EQ(lines[12], "     a b c d e f g h i");
  EXPECT_EQ(lines[14].size(), std::string("Key: ").size() + 16) << lines[14];
  EXPECT_NE(engine.reply("position startpos moves h2e2"), Lines{"(no readyok)"});
  EXPECT_NE(engine.reply("d")[14], lines[14]) << "another position, another key";
}

// A front end that dies closes the engine's input: the engine answers what
// it was asked and ends.
TEST(UciEndOfInput, EndsTheEngineAfterItsAnswer) {
  for (const char* go : {"go depth 3\n", "go infinite\n", "go ponder\n", ""}) {
    SCOPED_TRACE(go);
    EngineProcess engine;
    ASSERT_FALSE(engine.uci().empty());
    engine.send("position fen " + MateInOne);
    engine.sendRaw(go);
    engine.closeInput();
    const Lines lines = engine.readUntil("bestmove", 30000);
    EXPECT_EQ(!lines.empty() && lines.back().starts_with("bestmove "), *go != '\0');
    EXPECT_EQ(engine.waitExit(10000), 0);
  }
}

}  // namespace
