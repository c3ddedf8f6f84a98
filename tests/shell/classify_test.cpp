// Finding UCCI's commands and the small texts of the shell, in-process.

#include <gtest/gtest.h>

#include <string>

#include "shell/command_table.h"
#include "shell/options.h"
#include "shell/protocol.h"
#include "shell/ucci.h"

namespace {

struct ClassifyCase {
  const char* text;
  const char* word;  // of the row found; nullptr for none
  // When no row matches, the cursor has not moved, so this is the whole text, lower-cased: "Debu"
  // leaves "debu".
  const char* rest;  // the text at the cursor afterwards
  const char* line;  // the whole text afterwards (lower-cased, or not)
};

// Every command word once, and the matching rules that tell them apart.
const ClassifyCase ClassifyCases[] = {
    {"position fen 4k4/9 w", "position", " fen 4k4/9 w", "position fen 4k4/9 w"},
    {"Position FEN Rk w", "position", " FEN Rk w", "Position FEN Rk w"},
    {"POSITIONstartpos", "position", "startpos", "POSITIONstartpos"},
    {"positio", nullptr, "positio", "positio"},
    {"debug 4k4/9 w", "debug", " 4k4/9 w", "debug 4k4/9 w"},
    {"DEBUGgerRK", "debug", "gerRK", "DEBUGgerRK"},
    {"Debu", nullptr, "debu", "debu"},
    {"ponderhit", "ponderhit", "", "ponderhit"},
    {"PonderHit Draw", "ponderhit draw", "", "ponderhit draw"},
    {"ponderhit now", nullptr, "ponderhit now", "ponderhit now"},
    {"banmoves h2e2 b0c2", "banmoves", " h2e2 b0c2", "banmoves h2e2 b0c2"},
    {"stop", "stop", "", "stop"},
    {"stopx", nullptr, "stopx", "stopx"},
    {"ISREADY", "isready", "", "isready"},
    {"isready now", nullptr, "isready now", "isready now"},
    // "setoption" keeps its letter case, for the file names it sets.
    {"setoption name Hash value 64", "setoption", " name Hash value 64", "setoption name Hash value 64"},
    {"SetOption BookFile My.dat", "setoption", " BookFile My.dat", "SetOption BookFile My.dat"},
    {"setoption loadbook", "setoption", " loadbook", "setoption loadbook"},
    {"go", "go", "", "go"},
    {"gox", "go", "x", "gox"},
    {"go Depth 5", "go", " depth 5", "go depth 5"},
    {"quit", "quit", "", "quit"},
    {"quit now", nullptr, "quit now", "quit now"},
    {"status", "status", "", "status"},
    {"nullmove off", "nullmove", " off", "nullmove off"},
    {"history", "history", "", "history"},
    {"openbook ON", "openbook", " on", "openbook on"},
    {"endbook anything", "endbook", " anything", "endbook anything"},
    {"time", "time", "", "time"},
    {"times", nullptr, "times", "times"},
    {"getspecialfen MidGamePos", "getspecialfen", " midgamepos", "getspecialfen midgamepos"},
    {"getcurfen", "getcurfen", "", "getcurfen"},
    {"score", "score", "", "score"},
    {"checksearchstop on", "checksearchstop", " on", "checksearchstop on"},
    {"checksearch on", "checksearch", " on", "checksearch on"},
    {"searchdepthmin 4", "searchdepthmin", " 4", "searchdepthmin 4"},
    {"useeasy 1", "useeasy", " 1", "useeasy 1"},
    {"usebad", "usebad", "", "usebad"},
    {"useearly yes", "useearly", " yes", "useearly yes"},
    {"useendgame", "useendgame", "", "useendgame"},
    {"clearhash", "clearhash", "", "clearhash"},
    {"ucci", nullptr, "ucci", "ucci"},
    {"", nullptr, "", ""},
};

// The search edits the text in place, so each case works on a copy of its own. "go Depth 5"
// becomes "go depth 5" with the cursor on " depth 5", while the rows for "position", "debug" and
// "setoption" leave the letters as typed.
TEST(FindCommand, FindsTheRowAndMovesPastTheWord) {
  for (const ClassifyCase& c : ClassifyCases) {
    std::string text = c.text;
    char* cursor = text.data();
    const Command* row = FindCommand(Ucci.commands, cursor);
    // EXPECT_STREQ takes two null pointers as equal and a null as different from any string, so
    // the cases without a row need no branch of their own.
    EXPECT_STREQ(row == nullptr ? nullptr : row->word, c.word) << c.text;
    EXPECT_STREQ(cursor, c.rest) << c.text;
    // Compares the full length too: the word that was found must not be cut off by a terminator
    // written into the text.
    EXPECT_EQ(text, c.line) << c.text;
  }
}

// The dates have the form of the compiler's __DATE__, which pads a one-digit day with a second
// blank. Only that blank may go: "Dec  2 2025" loses one, "Jan 31 2026" stays as it is.
TEST(BuildDate, HasSingleBlanksOnEveryDay) {
  const struct {
    const char* date;
    const char* time;
    const char* expected;
  } cases[] = {
      {"Dec  2 2025", "07:05:09", "Dec 2 2025 07:05:09"},
      {"Jan 31 2026", "23:59:59", "Jan 31 2026 23:59:59"},
  };
  for (const auto& c : cases) {
    // The longest result, as in "Jan 31 2026 23:59:59", has 20 characters, so the size must be at
    // least 21 with the terminator.
    char text[BuildDateSize];
    FormatBuildDate(c.date, c.time, text);
    EXPECT_STREQ(text, c.expected);
  }
}

// The whole word must match exactly. "On" and "on " are both false, so a caller has to settle
// letter case and trailing blanks before it asks.
TEST(Options, TrueWords) {
  for (const char* word : {"true", "yes", "on", "1"}) EXPECT_TRUE(IsTrueWord(word)) << word;
  for (const char* word : {"off", "false", "0", "", "On", "on ", "yes please", "2"}) EXPECT_FALSE(IsTrueWord(word)) << word;
}

}  // namespace
