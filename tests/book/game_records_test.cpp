// Reading game records: game lines and PGN, what each keeps of a game and
// what each reports, by file and line, when a game has to stop.

#include "book/game_records.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "position_checks.h"

namespace {

using Strings = std::vector<std::string>;

// A game as the tests write it: its moves joined by blanks.
struct ExpectedGame {
  // Held in the lower-case form MoveToText writes, so a record spelled "H2-E2" is expected here as
  // "h2e2".
  std::string moves;
  // Unknown covers both a game marked "*" and one that gives no result at all.
  GameRecordResult result = GameRecordResult::Unknown;
  int weight = 1;
  // Line where the game begins, counted from 1 with blank, comment and escaped lines included; for
  // a PGN game with tags it is the first tag, not the first move.
  int line = 1;
};

// The tables fill these members by position, so a new one belongs at the end with a default, or
// every row has to change.
struct RecordCase {
  const char* name;
  std::string text;
  std::vector<ExpectedGame> games;
  // Whole messages in the order they are reported; an empty list demands that the text is read
  // without any.
  Strings problems;
  int maxPly = INT_MAX;
};

std::string Moves(const GameRecord& game) {
  std::string text;
  for (const Move move : game.moves) {
    // Four characters of move text and the terminating null that the std::string constructor below
    // relies on.
    char moveText[5];
    MoveToText(move, moveText);
    text += (text.empty() ? "" : " ") + std::string(moveText);
  }
  return text;
}

void CheckCase(const RecordCase& c, RecordFormat format) {
  SCOPED_TRACE(c.name);
  // A single case can be run by itself, so the tables are set up here rather than left to an
  // earlier test.
  InitTestTables();
  std::vector<GameRecord> games;
  Strings problems;
  ReadGameRecords(c.text, "games.txt", format, c.maxPly, games, problems);
  // Must be an ASSERT: the loop indexes c.games by the games read, and a surplus game would run
  // past its end.
  ASSERT_EQ(games.size(), c.games.size());
  for (std::size_t i = 0; i < games.size(); ++i) {
    SCOPED_TRACE("game " + std::to_string(i + 1));
    EXPECT_EQ(Moves(games[i]), c.games[i].moves);
    EXPECT_EQ(games[i].result, c.games[i].result);
    EXPECT_EQ(games[i].weight, c.games[i].weight);
    EXPECT_EQ(games[i].line, c.games[i].line);
  }
  EXPECT_EQ(problems, c.problems);
}

// Each format has its own fixture because rows are attached to a fixture; a shared one would run
// every row through both readers.
class GameLines : public testing::TestWithParam<RecordCase> {};

TEST_P(GameLines, KeepTheMovesBeforeAFaultAndNameItsFileLineAndMove) { CheckCase(GetParam(), RecordFormat::GameLines); }

// A fault ends the moves but not the search for a result: "h0g2 h9g7 h2h9 i9h9 b2h2 1-0" keeps two
// moves, reports only ply 3 and is still a red win. A fault at ply 1 leaves no game. With a limit
// of 2, neither h2h9 nor "zz" is reported, yet 0-1 counts.
const RecordCase GameLineCases[] = {
    {"Moves", "h2e2 h9g7 h0g2\n", {{"h2e2 h9g7 h0g2"}}, {}},
    {"RedWin", "h2e2 h9g7 1-0", {{"h2e2 h9g7", GameRecordResult::RedWin}}, {}},
    {"BlackWin", "h2e2 0-1", {{"h2e2", GameRecordResult::BlackWin}}, {}},
    {"Draw", "h2e2 1/2-1/2", {{"h2e2", GameRecordResult::Draw}}, {}},
    {"NoResult", "h2e2 *", {{"h2e2", GameRecordResult::Unknown}}, {}},
    {"WeightAndComment", "*3 h2e2 # h9g7 is commented out", {{"h2e2", GameRecordResult::Unknown, 3}}, {}},
    {"BlankAndCommentLinesCount", "# openings\n\n   \t\n h2e2\n", {{"h2e2", GameRecordResult::Unknown, 1, 4}}, {}},
    {"CapitalsAndDashes", "H2-E2 h9-g7 H0G2", {{"h2e2 h9g7 h0g2"}}, {}},
    {"WindowsLineEnds", "h2e2 h9g7\r\nh0g2\r\n", {{"h2e2 h9g7"}, {"h0g2", GameRecordResult::Unknown, 1, 2}}, {}},
    {"ByteOrderMark", "\xEF\xBB\xBFh2e2", {{"h2e2"}}, {}},
    {"IllegalMoveStopsItsGameOnly",
     "h2e2 h9g7\nh0g2 h9g7 h2h9 i9h9 b2h2 1-0\nb0c2\n",
     {{"h2e2 h9g7"}, {"h0g2 h9g7", GameRecordResult::RedWin, 1, 2}, {"b0c2", GameRecordResult::Unknown, 1, 3}},
     {"games.txt:2: illegal move h2h9 (ply 3); the game stops before it"}},
    {"IllegalFirstMoveLeavesNoGame", "a0a5 h9g7", {},
     {"games.txt:1: illegal move a0a5 (ply 1); the game stops before it"}},
    {"PlayersNotationIsNotAMove", "h2e2 H8+7 h0g2", {{"h2e2"}},
     {"games.txt:1: \"H8+7\" (ply 2) is not a move; the game stops before it"}},
    {"TextAfterTheResult", "h2e2 1-0 h9g7", {{"h2e2", GameRecordResult::RedWin}},
     {"games.txt:1: \"h9g7\" after the result is ignored"}},
    {"BadWeightSkipsTheLine", "*0 h2e2\n*x h0g2\n*2 b0c2",
     {{"b0c2", GameRecordResult::Unknown, 2, 3}},
     {"games.txt:1: weight *0 is not *1 to *1000000; the line is skipped",
      "games.txt:2: weight *x is not *1 to *1000000; the line is skipped"}},
    {"MovesBeyondThePlyLimitAreNotRead", "h2e2 h9g7 h2h9 zz 0-1", {{"h2e2 h9g7", GameRecordResult::BlackWin}}, {}, 2},
};

// The row's name becomes part of the test's name, so it must be unique within its table and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, GameLines, testing::ValuesIn(GameLineCases),
                         [](const testing::TestParamInfo<RecordCase>& info) { return info.param.name; });

class Pgn : public testing::TestWithParam<RecordCase> {};

TEST_P(Pgn, KeepsTheMovesBeforeAFaultAndNamesItsFileLineAndMove) { CheckCase(GetParam(), RecordFormat::Pgn); }

// Ply counts single moves, not move numbers: e9e7 after "2. h0g2" is ply 4. A result in the
// movetext may be missing or "*", and then the Result tag decides, as in the second game of
// ResultTagWhenTheMovetextHasNone, a draw despite its "*". Variations nest, so the inner closing
// bracket must not end the outer one.
const RecordCase PgnCases[] = {
    {"TagsMoveNumbersAndResult",
     "[Event \"club\"]\n[Result \"1-0\"]\n\n1. h2e2 h9g7 2. h0g2 i9h9 1-0\n",
     {{"h2e2 h9g7 h0g2 i9h9", GameRecordResult::RedWin}}, {}},
    {"ResultTagWhenTheMovetextHasNone",
     "[Result \"0-1\"]\n1. h2e2 h9g7\n[Result \"1/2-1/2\"]\n1. h0g2 *\n",
     {{"h2e2 h9g7", GameRecordResult::BlackWin}, {"h0g2", GameRecordResult::Draw, 1, 3}}, {}},
    {"CommentsVariationsAndAnnotations",
     "1. H2-E2 {the central\ncannon} H9-G7 (1... h7e7 (1... b7e7) 2. h0g2) 2.h0g2!? $1 ; to the end\n2... i9h9 "
     "3. i0h0 0-1",
     {{"h2e2 h9g7 h0g2 i9h9 i0h0", GameRecordResult::BlackWin}}, {}},
    {"EscapedLineAndQuotedBracket", "% an escaped line [not a tag]\n[Event \"a \\\"]\\\" b\"]\n1. h2e2 *",
     {{"h2e2", GameRecordResult::Unknown, 1, 2}}, {}},
    {"StartPositionFenIsAccepted",
     "[FEN \"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1\"]\n1. h2e2 *\n",
     {{"h2e2"}}, {}},
    {"SetUpPositionIsRefused",
     "[Event \"one\"]\n[FEN \"4k4/9/9/9/9/9/9/9/9/4K4 w - - 0 1\"]\n1. e0e1 *\n\n[Event \"two\"]\n1. h0g2 1-0\n",
     {{"h0g2", GameRecordResult::RedWin, 1, 5}},
     {"games.txt:2: the game starts from a set-up position ([FEN \"4k4/9/9/9/9/9/9/9/9/4K4 w - - 0 1\"]); only "
      "games from the start position are read, this one is skipped"}},
    {"IllegalMoveStopsItsGameOnly",
     "[Event \"one\"]\n1. h2e2 h9g7\n2. h0g2 e9e7\n3. i0h0 1-0\n\n[Event \"two\"]\n1. b0c2 *\n",
     {{"h2e2 h9g7 h0g2", GameRecordResult::RedWin}, {"b0c2", GameRecordResult::Unknown, 1, 6}},
     {"games.txt:3: illegal move e9e7 (ply 4); the game stops before it"}},
    {"WxfNotationIsNotAMove", "1. C2.5 h9g7 1-0", {},
     {"games.txt:1: \"C2.5\" (ply 1) is not a move; the game stops before it"}},
    {"MovesBeyondThePlyLimitAreNotRead", "1. h2e2 h9g7 2. h0g2 zz 1/2-1/2",
     {{"h2e2", GameRecordResult::Draw}}, {}, 1},
    {"MalformedTag", "[Event club]\n1. h2e2 *", {{"h2e2"}},
     {"games.txt:1: tag Event is not [Name \"value\"]; ignored"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, Pgn, testing::ValuesIn(PgnCases),
                         [](const testing::TestParamInfo<RecordCase>& info) { return info.param.name; });

TEST(RecordFormat, PgnByNameOrByItsFirstLine) {
  // The extension decides in any case of letters, even against text that looks like game lines.
  EXPECT_EQ(DetectRecordFormat("games.PGN", "h2e2 h9g7"), RecordFormat::Pgn);
  EXPECT_EQ(DetectRecordFormat("games.txt", "# notes\n\n[Event \"x\"]"), RecordFormat::Pgn);
  // The literal is split because a hex escape takes in every hex digit that follows, and "12"
  // would become part of the last byte.
  EXPECT_EQ(DetectRecordFormat("games.txt", "\xEF\xBB\xBF" "12. h2e2"), RecordFormat::Pgn);
  EXPECT_EQ(DetectRecordFormat("games.txt", "# notes\n*3 h2e2 h9g7"), RecordFormat::GameLines);
  // Only the first line that is neither blank nor a comment counts, so the numbered move below it
  // changes nothing.
  EXPECT_EQ(DetectRecordFormat("openings", "h2e2 h9g7\n1. h2e2"), RecordFormat::GameLines);
  EXPECT_EQ(DetectRecordFormat("empty", ""), RecordFormat::GameLines);
}

TEST(CoordinateMove, SpellingsOfOneMoveAndTextThatIsNone) {
  InitTestTables();
  for (const char* text : {"h2e2", "H2E2", "h2-e2", "H2-E2", "h2e2+", "h2e2!?", "h2e2#"}) {
    // Reset for each spelling, so a move left from the previous one cannot satisfy the comparison.
    Move move = NoMove;
    EXPECT_TRUE(ReadCoordinateMove(text, move)) << text;
    EXPECT_EQ(move, M("h2e2")) << text;
  }
  // Among these are text that is too short or too long, a file beyond i, a doubled dash, a wrong
  // separator and a rank before its file.
  for (const char* text : {"", "h2e", "j2e2", "h2e2e", "h2--e2", "C2=5", "h2.e2", "2he2"}) {
    Move move = NoMove;
    EXPECT_FALSE(ReadCoordinateMove(text, move)) << text;
  }
}

}  // namespace
