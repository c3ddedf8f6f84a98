// The "position" command, named positions and "getcurfen", through the real
// engine.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_process.h"

namespace {

using Lines = std::vector<std::string>;

// Sends "position" commands to a running engine process and reads the result back with
// "getcurfen", so reading, move checking and FEN writing are tested together. The fixture does the
// handshake first, and load returns both what the command printed and the position it left. An
// accepted argument prints nothing; a refused one prints two lines and keeps the old position. The
// engine keeps its position between the cases of a test, so loops that depend on the starting
// point set it anew. This constant is the board field alone; each case adds the side to move and
// the rest.
const std::string StartFen = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR";

class PositionCommand : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(engine.ucci().empty()); }
  // What "position <argument>" prints, then what "getcurfen" prints.
  std::pair<Lines, Lines> load(const std::string& argument) {
    // The position is asked for only after the command's reply is complete, and also when the
    // command was refused, so the second part shows what the engine really holds.
    Lines printed = engine.reply("position " + argument);
    return {printed, engine.reply("getcurfen")};
  }
  EngineProcess engine;
};

TEST_F(PositionCommand, TheHandshakeLoadsTheMiddleGame) {
  // No "position" has been sent yet. The same FEN is expected for "midgamepos" below.
  EXPECT_EQ(engine.reply("getcurfen"),
            (Lines{"1rbak1bnr/4a4/n8/p1p1p1p1p/3R4c/P7P/2P1c1P2/NC2B2CN/4A4/2BAK3R b - - 1"}));
}

TEST_F(PositionCommand, FenAndMovesAreReadAndWrittenBack) {
  // The expected last field is half the plies since the last capture, rounded down, plus 1. After
  // h2e2 h9g7 that is 2 / 2 + 1 = 2. After h7h0 b0c2 it is 1, because h7h0 takes the Knight on h0
  // and only one ply follows. Blanks between moves are optional, as in "h2e2h9g7", since a move
  // has four characters.
  const struct {
    std::string argument;
    std::string fen;
  } cases[] = {
      {"fen " + StartFen + " w - - 0 1", StartFen + " w - - 1"},
      {"fen " + StartFen + " w", StartFen + " w - - 1"},
      {"fen " + StartFen + " w 7 42", StartFen + " w - - 1"},  // the counters of the text are ignored
      {"fen " + StartFen + " b - - 0 1", StartFen + " b - - 1"},
      {"fen " + StartFen + " r - - 0 1", StartFen + " w - - 1"},
      {"fen " + StartFen + " w - - 0 1 moves h2e2 h9g7",
       "rnbakab1r/9/1c4nc1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C4/9/RNBAKABNR w - - 2"},
      {"fen " + StartFen + " w - - 0 1 moves \th2e2 \t  h9g7\t", "rnbakab1r/9/1c4nc1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C4/9/RNBAKABNR w - - 2"},
      {"fen " + StartFen + " w - - 0 1 moves h2e2h9g7", "rnbakab1r/9/1c4nc1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C4/9/RNBAKABNR w - - 2"},
      {"fen " + StartFen + " w - - 0 1 moves ", StartFen + " w - - 1"},
      {"fen " + StartFen + " w - - 0 1 moves  \t ", StartFen + " w - - 1"},
      {"fen " + StartFen + " b - - 0 1 moves h7h0 b0c2", "rnbakabnr/9/1c7/p1p1p1p1p/9/9/P1P1P1P1P/1CN4C1/9/R1BAKABcR b - - 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(load(c.argument), std::make_pair(Lines{}, Lines{c.fen})) << c.argument;
}

TEST_F(PositionCommand, NamedPositionsLoad) {
  // The engine may hold moves along with a named position: "detectrep" ends after twelve plies
  // without a capture, hence 12 / 2 + 1 = 7 in its last field.
  const struct {
    const char* name;
    const char* fen;
  } cases[] = {
      // "startpos" is the initial position, and may be followed by moves.
      {"startpos", "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 1"},
      {"startpos moves", "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 1"},
      {"startpos moves h2e2", "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C4/9/RNBAKABNR b - - 1"},
      {" startpos  moves h2e2 h9g7", "rnbakab1r/9/1c4nc1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C4/9/RNBAKABNR w - - 2"},
      {"  opengamepos", "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C4/9/RNBAKABNR b - - 1"},
      {"midgamepos", "1rbak1bnr/4a4/n8/p1p1p1p1p/3R4c/P7P/2P1c1P2/NC2B2CN/4A4/2BAK3R b - - 1"},
      {"endgamepos", "4k4/4a4/4P4/9/9/9/9/4B4/9/4K4 w - - 1"},
      {"checkmatepos", "2Pa5/3cr1r2/bnna1kC1b/4p2PN/3PPNP2/R5p1c/R1C6/3A5/3p1p3/2p1K4 w - - 1"},
      {"zugzwangpos", "3k5/4PP3/4r4/3P5/9/9/9/9/9/5K3 w - - 1"},
      {"detectnm", "3aka3/9/9/9/1C7/2n6/9/4C4/4K4/9 w - - 1"},
      {"knightvssgladvisor", "3k5/9/3a5/9/9/9/9/9/9/4K3N w - - 1"},
      {"fishformooninsea", "3k5/9/9/4C4/3r5/4R4/9/9/9/4K4 w - - 1"},
      {"detectrep", "4k1b2/4a4/4b3n/R5p1p/2p6/6P2/P1PC4P/9/3K5/6rc1 b - - 7"},
      {"checksearchpos", "2bak4/4a4/4b4/9/4C1R2/9/9/4B4/4A4/4KAB2 b - - 1"},
  };
  for (const auto& c : cases) {
    // Without this, a name that changed nothing would leave the position of the case before it,
    // which could hide the failure.
    engine.reply("position fen " + StartFen + " w");  // something else first
    EXPECT_EQ(load(c.name), std::make_pair(Lines{}, Lines{c.fen})) << c.name;
  }
}

// A refused argument leaves the game position as it was, says why, and
// refuses every "go" until a position is accepted.
TEST_F(PositionCommand, RefusedArgumentsChangeNothingAndSayWhy) {
  // Ends in "moves " so that a case only appends its move text. Moves are counted from 1 in the
  // reasons, and the first bad one is reported.
  const std::string start = "fen " + StartFen + " w - - 0 1 moves ";
  const std::string notAMove = " is not a move: from-square and to-square, such as h2e2";
  const std::string illegal = " is not legal in its position";
  const std::string noPosition = "no position: startpos, fen FEN or a built-in name, then perhaps moves";
  const struct {
    std::string argument;
    std::string reason;
  } cases[] = {
      {"MidGamePos", noPosition},                   // names are case-sensitive
      {"opengamepos moves h9g7", noPosition},       // a name is the whole argument
      {"startpos h2e2", noPosition},                // startpos takes moves only after "moves"
      {"startposmoves h2e2", noPosition},
      {"FEN " + StartFen + " w", noPosition},       // so is the word "fen"
      {"startpos moves h2e3", "move 1 \"h2e3\"" + illegal},  // its moves are checked like any others
      {"fen " + StartFen, "the FEN is refused: no side to move after the board field"},
      {"fen " + StartFen + "/9 w", "the FEN is refused: the board field has more than 10 ranks"},
      {start + "h2e2 h0g2", "move 2 \"h0g2\"" + illegal},  // not the mover's piece
      {start + "a0b0", "move 1 \"a0b0\"" + illegal},       // onto an own piece
      {start + "h2e2 h9g7 e0e2", "move 3 \"e0e2\"" + illegal},  // not a King's step, last
      {start + "h2e2 j0j1 h9g7", "move 2 \"j0j1\"" + notAMove},  // off the board, in the middle
      {start + "h2e2 h9g7 zz", "move 3 \"zz\"" + notAMove},
      {start + "a0a", "move 1 \"a0a\"" + notAMove},          // cut short
      {start + "A0A1", "move 1 \"A0A1\"" + notAMove},
      {"fen 3k5/9/9/9/9/9/9/9/4R4/4K4 b - - 0 1 moves d9e9", "move 1 \"d9e9\"" + illegal},  // into the Rook's file
  };
  const std::string before = "rnbakab1r/9/1c4nc1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C4/9/RNBAKABNR w - - 2";
  for (const auto& c : cases) {
    // Each case starts from a position two moves into a game. Loading it also ends the refusal
    // left by the case before, and the check makes sure that it did.
    ASSERT_EQ(load("startpos moves h2e2 h9g7"), std::make_pair(Lines{}, Lines{before}));
    // The first line echoes the argument with its letter case kept, the second gives the reason.
    // Good moves ahead of the bad one are not kept either: after "h2e2 h0g2" the old position is
    // still there, not the one after h2e2.
    EXPECT_EQ(load(c.argument),
              std::make_pair(Lines{"fen string " + c.argument + " syntax error", c.reason}, Lines{before}))
        << c.argument;
    // The reason is given again in place of a search, so that a front end does not get a move for
    // a position it did not ask about.
    EXPECT_EQ(engine.reply("go depth 1"), (Lines{c.reason, "nobestmove"})) << c.argument;
  }
}

TEST_F(PositionCommand, AnAcceptedPositionEndsTheRefusal) {
  engine.reply("position fen " + StartFen + " w moves h2e2 zz");
  EXPECT_EQ(engine.reply("go depth 1"), (Lines{"move 2 \"zz\" is not a move: from-square and to-square, such as h2e2",
                                               "nobestmove"}));
  // An accepted position clears the stored refusal, so the same "go depth 1" now searches.
  load("startpos moves h2e2");
  engine.send("go depth 1");
  const Lines answer = engine.readUntil("bestmove", 10000);
  // Stops the test on an empty answer, since back() needs at least one line.
  ASSERT_FALSE(answer.empty());
  EXPECT_TRUE(answer.back().starts_with("bestmove ")) << answer.back();
}

// b0c2 b9c7 c2b0 c7b9: four quiet plies that come back to the start.
std::string KnightShuffle(int plies) {
  const char* cycle[] = {"b0c2", "b9c7", "c2b0", "c7b9"};
  std::string moves;
  // Move number n is cycle[(n - 1) % 4], so 4000 plies end on the starting position and move 4001
  // is b0c2 again, the move named in the refusal below.
  for (int ply = 0; ply < plies; ++ply) moves += std::string(" ") + cycle[ply % 4];
  return "fen " + StartFen + " w - - 0 1 moves" + moves;
}

TEST_F(PositionCommand, AGameOf4000PliesIsAcceptedAndALongerOneRefused) {
  // No move of the shuffle captures, so the last field counts the whole game: 4000 / 2 + 1 = 2001.
  EXPECT_EQ(load(KnightShuffle(4000)), std::make_pair(Lines{}, Lines{StartFen + " w - - 2001"}));
  std::string tooLong = KnightShuffle(4001);
  Lines printed = engine.reply("position " + tooLong);
  ASSERT_EQ(printed.size(), 2u);
  EXPECT_TRUE(printed[0].starts_with("fen string fen " + StartFen)) << printed[0].substr(0, 100);
  EXPECT_EQ(printed[1], "move 4001 \"b0c2\": a line of more than 4000 moves");
  // The longer game is refused as a whole, not cut at the limit: the position is still that of the
  // 4000 plies loaded before.
  EXPECT_EQ(engine.reply("getcurfen"), Lines{StartFen + " w - - 2001"});
}

TEST_F(PositionCommand, AGameLineOfAlmost64KiBIsOneCommand) {
  // Padding blanks bring the line to the longest the engine accepts.
  std::string line = "position " + KnightShuffle(8);
  // The subtraction is unsigned and needs a line shorter than 65535, which eight plies keep it
  // well within.
  line += std::string(65535 - line.size(), ' ');
  // load puts "position " in front again, so its nine characters are taken off here to keep the
  // line sent at exactly 65535. Eight plies give 8 / 2 + 1 = 5.
  EXPECT_EQ(load(line.substr(9)), std::make_pair(Lines{}, Lines{StartFen + " w - - 5"}));
}

}  // namespace
