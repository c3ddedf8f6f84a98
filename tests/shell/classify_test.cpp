// Command classification and the small texts of the shell, in-process.

#include <gtest/gtest.h>

#include <string>

#include "shell/options.h"
#include "shell/ucci.h"

namespace {

// One call of ClassifyCommand has three results to hold against a row: the code it returns, where
// it leaves the cursor and what it makes of the buffer. The cursor stays inside that buffer, so
// `rest` has to be the tail of `line`. In the Unknown rows the cursor has not moved and the two
// are equal: for "Debu" both are "debu".
struct ClassifyCase {
  const char* text;
  CommandCode code;
  const char* rest;  // the text at the cursor afterwards
  const char* line;  // the whole text afterwards (lower-cased, or not)
};

// Every command word once, and the matching rules that tell them apart.
const ClassifyCase ClassifyCases[] = {
    {"position fen 4k4/9 w", CommandCode::Position, " fen 4k4/9 w", "position fen 4k4/9 w"},
    {"Position FEN Rk w", CommandCode::Position, " FEN Rk w", "Position FEN Rk w"},
    {"POSITIONstartpos", CommandCode::Position, "startpos", "POSITIONstartpos"},
    {"positio", CommandCode::Unknown, "positio", "positio"},
    {"debug 4k4/9 w", CommandCode::Debug, " 4k4/9 w", "debug 4k4/9 w"},
    {"DEBUGgerRK", CommandCode::Debug, "gerRK", "DEBUGgerRK"},
    {"Debu", CommandCode::Unknown, "debu", "debu"},
    {"ponderhit", CommandCode::PonderHit, "", "ponderhit"},
    {"PonderHit Draw", CommandCode::PonderHit, "", "ponderhit draw"},
    {"ponderhit now", CommandCode::Unknown, "ponderhit now", "ponderhit now"},
    {"banmoves h2e2 b0c2", CommandCode::BanMoves, " h2e2 b0c2", "banmoves h2e2 b0c2"},
    {"stop", CommandCode::Stop, "", "stop"},
    {"stopx", CommandCode::Unknown, "stopx", "stopx"},
    {"ISREADY", CommandCode::IsReady, "", "isready"},
    {"isready now", CommandCode::Unknown, "isready now", "isready now"},
    // "setoption" keeps its letter case, for the file names it sets.
    {"setoption name Hash value 64", CommandCode::SetOption, " name Hash value 64", "setoption name Hash value 64"},
    {"SetOption BookFile My.dat", CommandCode::SetOption, " BookFile My.dat", "SetOption BookFile My.dat"},
    {"setoption loadbook", CommandCode::SetOption, " loadbook", "setoption loadbook"},
    {"go", CommandCode::Go, "", "go"},
    {"gox", CommandCode::Go, "x", "gox"},
    {"go Depth 5", CommandCode::Go, " depth 5", "go depth 5"},
    {"quit", CommandCode::Quit, "", "quit"},
    {"quit now", CommandCode::Unknown, "quit now", "quit now"},
    {"status", CommandCode::Status, "", "status"},
    {"nullmove off", CommandCode::NullMove, " off", "nullmove off"},
    {"history", CommandCode::History, "", "history"},
    {"openbook ON", CommandCode::OpenBook, " on", "openbook on"},
    {"endbook anything", CommandCode::EndBook, " anything", "endbook anything"},
    {"time", CommandCode::Time, "", "time"},
    {"times", CommandCode::Unknown, "times", "times"},
    {"getspecialfen MidGamePos", CommandCode::GetSpecialFen, " midgamepos", "getspecialfen midgamepos"},
    {"getcurfen", CommandCode::GetCurFen, "", "getcurfen"},
    {"score", CommandCode::Score, "", "score"},
    {"checksearchstop on", CommandCode::CheckSearchStop, " on", "checksearchstop on"},
    {"checksearch on", CommandCode::CheckSearch, " on", "checksearch on"},
    {"searchdepthmin 4", CommandCode::SearchDepthMin, " 4", "searchdepthmin 4"},
    {"useeasy 1", CommandCode::UseEasy, " 1", "useeasy 1"},
    {"usebad", CommandCode::UseBad, "", "usebad"},
    {"useearly yes", CommandCode::UseEarly, " yes", "useearly yes"},
    {"useendgame", CommandCode::UseEndgame, "", "useendgame"},
    {"clearhash", CommandCode::ClearHash, "", "clearhash"},
    {"ucci", CommandCode::Unknown, "ucci", "ucci"},
    {"", CommandCode::Empty, "", ""},
};

TEST(ClassifyCommand, FindsTheCodeAndMovesPastTheWord) {
  for (const ClassifyCase& c : ClassifyCases) {
    // A fresh copy for each row, since the call writes lower case into the text itself and a
    // string literal must not be written to.
    std::string text = c.text;
    // The cursor goes in by reference and comes back moved: for "go Depth 5" it ends two
    // characters in, at " depth 5".
    char* cursor = text.data();
    EXPECT_EQ(ClassifyCommand(cursor), c.code) << c.text;
    EXPECT_STREQ(cursor, c.rest) << c.text;
    // This covers the part behind the cursor, which `rest` cannot show: "ISREADY" must have become
    // "isready", while "POSITIONstartpos" keeps its capitals.
    EXPECT_EQ(text, c.line) << c.text;
  }
}

// The compiler's __DATE__ pads a one-digit day with a blank, hence the two blanks in "Dec  2
// 2025"; the result must have one.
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
    // BuildDateSize has to cover the longer result: "Jan 31 2026 23:59:59" is 20 characters, 21
    // with the closing null.
    char text[BuildDateSize];
    FormatBuildDate(c.date, c.time, text);
    EXPECT_STREQ(text, c.expected);
  }
}

TEST(Options, ValuesAreTheDefaultsByExactName) {
  // The option values live outside the test, so they are set first and the checks do not depend on
  // which tests ran before.
  SetOptionDefaults();
  EXPECT_STREQ(GetOptionValue("BookFile"), "book.dat");
  EXPECT_STREQ(GetOptionValue("Hash"), "16");
  EXPECT_STREQ(GetOptionValue("NullMove Reduction"), "2");
  // An unknown name gives a null pointer, not an empty string; neither another letter case nor the
  // front part of a name is a match.
  EXPECT_EQ(GetOptionValue("bookfile"), nullptr);
  EXPECT_EQ(GetOptionValue("Book"), nullptr);
}

// The whole word has to match in lower case, so "On", "on " with its trailing blank and "yes
// please" are all false.
TEST(Options, TrueWords) {
  for (const char* word : {"true", "yes", "on", "1"}) EXPECT_TRUE(IsTrueWord(word)) << word;
  for (const char* word : {"off", "false", "0", "", "On", "on ", "yes please", "2"}) EXPECT_FALSE(IsTrueWord(word)) << word;
}

}  // namespace
