// The extension commands, through the real engine: the switches, the depth
// minimum, the named positions, the evaluation, the search time and the
// table reset.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_process.h"

namespace {

using Lines = std::vector<std::string>;

// Drives a real engine process with one command at a time and compares the whole lines it prints.
// The test framework builds a new fixture object for each test, so each test has its own engine,
// and a switch left off by one test cannot change the defaults another expects. Within a test the
// commands share that engine's state, so their order matters. Most tests set a value, then ask for
// it with the bare command, to tell what was reported from what was stored.
class Extensions : public testing::Test {
 protected:
  // The handshake has to come first, because before it a line is taken as the choice of protocol,
  // not as a command. A fatal failure here keeps the test body from running.
  void SetUp() override { ASSERT_FALSE(engine.ucci().empty()); }
  EngineProcess engine;
};

TEST_F(Extensions, OnOffSwitchesReportChangeAndRefuseOtherWords) {
  const struct {
    std::string command, stateOn, stateOff, setOn, setOff, errorWord;
  } switches[] = {
      {"openbook", "open book is on", "open book is off", "ok - open book on Now", "ok - open book off Now", "open book"},
      {"nullmove", "null move is on", "null move is off", "ok - null move on Now", "ok - null move off Now", "null move"},
      {"history",  "history is on",   "history is off",   "ok - history on Now",   "ok - history off Now",   "history"},
  };
  for (const auto& s : switches) {
    SCOPED_TRACE(s.command);
    // The message starts with the spaced name but quotes the line as typed: "openbook yes" gives
    // "open book command openbook yes is error".
    const auto error = [&](const std::string& line) { return Lines{s.errorWord + " command " + line + " is error"}; };
    EXPECT_EQ(engine.reply(s.command), Lines{s.stateOn});
    EXPECT_EQ(engine.reply(s.command + " off"), Lines{s.setOff});
    EXPECT_EQ(engine.reply(s.command), Lines{s.stateOff});
    // The refusals are tried while the switch is off, so a bad word wrongly read as "on" would
    // show in the query that follows them.
    EXPECT_EQ(engine.reply(s.command + " yes"), error(s.command + " yes"));
    EXPECT_EQ(engine.reply(s.command + " on x"), error(s.command + " on x"));
    EXPECT_EQ(engine.reply(s.command), Lines{s.stateOff});
    EXPECT_EQ(engine.reply(s.command + " on"), Lines{s.setOn});
    EXPECT_EQ(engine.reply(s.command), Lines{s.stateOn});
  }
}

// Blanks are kept in the quoted line. Two leading blanks plus the message's own make three before
// "nullmove", and the trailing one plus the message's own make two after "off". That trailing
// blank is also why the word is not accepted as "off", whereas a leading tab does no harm.
TEST_F(Extensions, SwitchErrorQuotesTheWholeLowerCasedLine) {
  EXPECT_EQ(engine.reply("  NullMove OFF "), Lines{"null move command   nullmove off  is error"});
  EXPECT_EQ(engine.reply("nullmove"), Lines{"null move is on"});
  EXPECT_EQ(engine.reply("\tHISTORY Off"), Lines{"ok - history off Now"});
}

// These switches refuse nothing: "1", "true", "yes" and "on" turn them on, and the other words
// tried turn them off. Even "on x" means off, because the whole argument is compared.
TEST_F(Extensions, TrueWordSwitchesTakeAnyWord) {
  const struct {
    std::string command, stateOn, stateOff, setOn, setOff;
    // The state straight after the handshake, asked for before the first word is sent.
    bool initially;
  } switches[] = {
      {"useeasy",         "use easy is on",          "use easy is off",          "ok - use easy on Now",          "ok - use easy off Now",          true},
      {"usebad",          "use bad is on",           "use bad is off",           "ok - use bad on Now",           "ok - use bad off Now",           true},
      {"useearly",        "use early is on",         "use early is off",         "ok - use early on Now",         "ok - use early off Now",         false},
      {"useendgame",      "use endgame is on",       "use endgame is off",       "ok - use endgame on Now",       "ok - use endgame off Now",       false},
      {"checksearch",     "check search is on",      "check search is off",      "ok - check search on Now",      "ok - check search off Now",      true},
      {"checksearchstop", "check search stop is on", "check search stop is off", "ok - check search stop on Now", "ok - check search stop off Now", true},
  };
  // The words alternate between off and on, so each one after the first has to change the state. A
  // word that was ignored would leave the previous state behind and fail.
  const struct {
    std::string word;
    bool on;
  } words[] = {{"off", false}, {"1", true}, {"no", false}, {"true", true}, {"maybe", false}, {"yes", true},
               {"0", false},   {"on", true}, {"on x", false}};
  for (const auto& s : switches) {
    SCOPED_TRACE(s.command);
    EXPECT_EQ(engine.reply(s.command), Lines{s.initially ? s.stateOn : s.stateOff});
    for (const auto& w : words) {
      EXPECT_EQ(engine.reply(s.command + " " + w.word), Lines{w.on ? s.setOn : s.setOff}) << w.word;
      EXPECT_EQ(engine.reply(s.command), Lines{w.on ? s.stateOn : s.stateOff}) << w.word;
    }
  }
}

// "checksearch" is the beginning of "checksearchstop", so matching by prefix could mix the two up.
// Both start on, and turning off the longer one must leave the shorter one on.
TEST_F(Extensions, CheckSearchStopIsASwitchOfItsOwn) {
  EXPECT_EQ(engine.reply("checksearchstop off"), Lines{"ok - check search stop off Now"});
  EXPECT_EQ(engine.reply("checksearch"), Lines{"check search is on"});
}

// An optional sign and the digits after it are read up to the first other character, so "-7x"
// gives -7, and text without a number gives 0. Values beyond 32 bits are held to the nearest end
// of the int range: 99999999999 becomes 2147483647.
TEST_F(Extensions, SearchDepthMinTakesTheLeadingNumber) {
  EXPECT_EQ(engine.reply("searchdepthmin"), Lines{"search depth min is 1"});
  const struct {
    std::string argument;
    std::string value;
  } cases[] = {
      {"4", "4"}, {"-7x", "-7"}, {"abc", "0"}, {"+12", "12"}, {"99999999999", "2147483647"}, {"-99999999999", "-2147483648"},
  };
  for (const auto& c : cases) {
    // Setting the depth prints nothing, so only the query on the next line shows what was stored.
    EXPECT_EQ(engine.reply("searchdepthmin " + c.argument), Lines{}) << c.argument;
    EXPECT_EQ(engine.reply("searchdepthmin"), Lines{"search depth min is " + c.value}) << c.argument;
  }
}

TEST_F(Extensions, GetSpecialFenPrintsTheNamedTexts) {
  // The text includes the word "fen" and its moves, so it has the form of a complete "position"
  // argument.
  const std::string opening = "fen rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1 moves h2e2";
  const std::string middle =
      "fen 1rbak1bnr/4a4/n8/p1p1p1p1p/3R4c/P7P/2P1c1P2/NC2B2CN/9/2BAKA2R w - - 0 9 moves f0e1";
  const struct {
    std::string name, text;
  } cases[] = {
      {"opengamepos", opening},
      {"midgamepos", middle},
      {"MidGamePos", middle},  // the line is lower-cased first
      {"endgamepos", "fen 4k4/4a4/4P4/9/9/9/9/4B4/9/4K4 w - - 0 1"},
      {"checkmatepos", "fen 2Pa5/3cr1r2/bnna1kC1b/4p2PN/3PPNP2/R5p1c/R1C6/3A5/3p1p3/2p1K4 r"},
      {"zugzwangpos", "fen 3k5/4PP3/4r4/3P5/9/9/9/9/9/5K3 w - - 0 1"},
      {"detectnmpos", "fen 3aka3/9/9/9/1C7/2n6/9/4C4/4K4/9 w - - 0 1"},
      {"knightvssingleadvisor", "fen 3k5/9/3a5/9/9/9/9/9/9/4K3N w - - 0 1"},
      {"fishformooninsea", "fen 3k5/9/9/4C4/3r5/4R4/9/9/9/4K4 w - - 0 1"},
      {"repdetectpos", "fen 4k1b2/4a4/4b3n/R5p1p/2p6/6P2/P1PC4P/9/3K5/6rc1 b - - 0 22 moves g0g1 d1d0 g1g0 "
                       "d0d1 g0g1 d1d0 g1g0 d0d1 g0g1 d1d0 g1g0 d0d1"},
      // Names that only "position" knows, and others.
      {"detectnm", "nothatpos"},
      {"startpos", "nothatpos"},
      {"checksearchpos", "nothatpos"},
      {"knightvssgladvisor", "nothatpos"},
      {"", "nothatpos"},
      {"midgamepos x", "nothatpos"},
  };
  // The name must match in full once lower-cased, so "midgamepos x" finds nothing. For the empty
  // name, the line sent ends in the blank after the command.
  for (const auto& c : cases) EXPECT_EQ(engine.reply("getspecialfen " + c.name), Lines{c.text}) << c.name;
}

// The score is seen from the side to move, so the same board must give opposite signs for Red and
// Black. The symmetrical start gives exactly 0.
TEST_F(Extensions, ScoreIsTheEvaluationForTheSideToMove) {
  const std::string board = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR";
  engine.send("position fen " + board + " w");
  EXPECT_EQ(engine.reply("score"), Lines{"info score 0"});
  // Black without its a-file Rook.
  const std::string rookDown = "1nbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR";
  // The board is loaded twice with only the side letter changed, so no other difference can affect
  // the two scores.
  engine.send("position fen " + rookDown + " w");
  const Lines red = engine.reply("score");
  engine.send("position fen " + rookDown + " b");
  const Lines black = engine.reply("score");
  ASSERT_EQ(red.size(), 1u);
  ASSERT_EQ(black.size(), 1u);
  // The number is what remains after the prefix: "info score 250" would give 250, and Black's line
  // would then have to read "info score -250".
  const int redScore = std::stoi(red[0].substr(std::string("info score ").size()));
  EXPECT_GT(redScore, 100);
  EXPECT_EQ(black[0], "info score " + std::to_string(-redScore));
}

TEST_F(Extensions, TimeBeforeAnySearchIsZero) {
  EXPECT_EQ(engine.reply("time"), Lines{"time searched is 0.000 s"});
}

TEST_F(Extensions, ClearHashAnswersOkAlsoDuringASearch) {
  EXPECT_EQ(engine.reply("clearhash"), Lines{"OK"});
  // With the book off, the move has to come from a search, which prints the depth lines awaited
  // below.
  engine.send("openbook off");
  engine.send("go infinite");
  // An infinite search runs until "stop", so once a depth line has appeared, "clearhash" is sure
  // to arrive while the engine is searching.
  const Lines searching = engine.readUntil("info depth 2", 20000);
  ASSERT_FALSE(searching.empty());
  // rfind with position 0 is a test for a prefix. It tells a line that was found from a wait that
  // ended without one.
  ASSERT_EQ(searching.back().rfind("info depth 2", 0), 0u);
  engine.send("clearhash");
  // The search goes on printing, so other lines may come before "OK" and only the last line read
  // is compared.
  const Lines untilOk = engine.readUntil("OK", 20000);
  ASSERT_FALSE(untilOk.empty());
  EXPECT_EQ(untilOk.back(), "OK");
  engine.send("stop");
  const Lines rest = engine.readUntil("bestmove", 20000);
  ASSERT_FALSE(rest.empty());
  EXPECT_EQ(rest.back().rfind("bestmove ", 0), 0u);
  // The stopwatch goes on after the search: "time" reports the seconds since it began.
  const Lines time = engine.reply("time");
  ASSERT_EQ(time.size(), 1u);
  EXPECT_EQ(time[0].rfind("time searched is ", 0), 0u);
  EXPECT_EQ(time[0].substr(time[0].size() - 2), " s");
  // stod stops at the blank before the "s", so only the number is converted.
  EXPECT_GT(std::stod(time[0].substr(std::string("time searched is ").size())), 0.0);
}

}  // namespace
