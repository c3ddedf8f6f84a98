// zelka makebook: games tallied into candidates (mirrors merged, limits,
// weights), the search's verdicts on them, and the command line.

#include "tools/makebook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "board/fen.h"
#include "board/makemove.h"
#include "book/book.h"
#include "platform/output.h"
#include "position_checks.h"

namespace {

using Strings = std::vector<std::string>;

// Holds the board alone. The side to move is added where it is needed, by Line for a book line and
// by hand for LoadFen.
const std::string StartBoardText = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR";
// After h2e2, black to move, and its colour mirror, red to move.
const std::string AfterH2e2 = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C4/9/RNBAKABNR";
const std::string AfterCentralCannon = "rnbakabnr/9/1c2c4/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR";
// After h0g2 h9g7, red to move: i0h0 puts the rook behind its own cannon, and
// black's cannon takes it through that screen (the exchange lost at once).
const std::string AfterHorses = "rnbakab1r/9/1c4nc1/p1p1p1p1p/9/9/P1P1P1P1P/1C4NC1/9/RNBAKAB1R";
// After h0g2, black to move.
const std::string AfterH0g2 = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C4NC1/9/RNBAKAB1R";
// After h2e2 h9g7, red to move.
const std::string AfterCannonAndHorse = "rnbakab1r/9/1c4nc1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C4/9/RNBAKABNR";

// Sets up the tables first, because reading the games checks their moves for legality. An illegal
// move only ends its own game, so the list of problems is compared with an empty one: a slip in a
// test's moves then shows up here and not as an odd weight later.
std::vector<GameRecord> Games(const std::string& text) {
  InitTestTables();
  std::vector<GameRecord> games;
  Strings problems;
  ReadGameRecords(text, "games.txt", RecordFormat::GameLines, INT_MAX, games, problems);
  EXPECT_EQ(problems, Strings{});
  return games;
}

Strings Lines(const std::string& text) {
  Strings lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Builds a line as the book holds it: move, weight, board, side to move. Line("h2e2", 1,
// StartBoardText) gives "h2e2 1", then the board, then "w".
std::string Line(const char* move, int weight, const std::string& board, const char* side = "w") {
  return std::string(move) + " " + std::to_string(weight) + " " + board + " " + side;
}

// Goes from games to book lines without any search. redSide is handed to BookText separately,
// since that is where the side a line is written for is settled.
Strings Book(const std::string& games, const MakeBookOptions& options = {}) {
  return Lines(BookText(TallyGames(Games(games), options), options.redSide));
}

TEST(Tally, APositionIsWrittenForItsGamesSideToMoveOrFromRedsSide) {
  // Lines come sorted by board text, not by ply: the board after h2e2 has 1C2C4 where the start
  // has 1C5C1, so black's answer stands first.
  EXPECT_EQ(Book("h2e2 h7e7"), (Strings{Line("h7e7", 1, AfterH2e2, "b"), Line("h2e2", 1, StartBoardText)}));
  MakeBookOptions options;
  options.redSide = true;
  // The colour mirror swaps the sides and turns rank r into 9 - r, with the file kept. Black's
  // h7e7 therefore becomes h2e2.
  EXPECT_EQ(Book("h2e2 h7e7", options),
            (Strings{Line("h2e2", 1, AfterCentralCannon), Line("h2e2", 1, StartBoardText)}));

  // From the line for red, the engine's own lookup plays h7e7 after h2e2.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("zelka-makebook-mirror-" + std::to_string(::getpid()) + ".dat");
  // The file holds nothing but the mirrored line, so a hit for black below can only come from
  // mirroring the position and turning the move back.
  std::ofstream(file) << Line("h2e2", 1, AfterCentralCannon) << "\n";
  Position pos;
  ASSERT_TRUE(LoadFen(pos, (StartBoardText + " w").c_str()));
  UndoRecord undo;
  MakeMove(pos, M("h2e2"), undo);
  BookState book;
  BookLookupResult found;
  BookLookup(file.string().c_str(), pos, book, found);
  std::filesystem::remove(file);
  EXPECT_EQ(found.move, M("h7e7"));
}

TEST(Tally, APositionAndItsColourMirrorShareTheirCandidates) {
  // The second game reaches, with red to move, the mirror of the position
  // after h2e2: red has moved its rook out and back, black its cannon to e7.
  // One game each way: the position is written for red.
  const Strings book = Book("h2e2 h9g7\na0a1 h7e7 a1a2 h9g7 a2a0 g7h9 h0g2\n");
  // Black's h9g7 of the first game mirrors to h0g2, the last move of the second, so the two counts
  // of 1 add up to 2. Red's rook spends three moves on its round trip, which lets black's three
  // moves leave red to move.
  EXPECT_NE(std::find(book.begin(), book.end(), Line("h0g2", 2, AfterCentralCannon)), book.end());
}

TEST(Tally, AGameCountsOnceForAMoveItRepeats) {
  // After four plies the horses are home and the start position is back. h0g2 and h9g7 are then
  // played again, yet each keeps a weight of 1.
  const Strings book = Book("h0g2 h9g7 g2h0 g7h9 h0g2 h9g7");
  EXPECT_NE(std::find(book.begin(), book.end(), Line("h0g2", 1, StartBoardText)), book.end());
  EXPECT_NE(std::find(book.begin(), book.end(), Line("h9g7", 1, AfterH0g2, "b")), book.end());
}

TEST(Tally, MinimumCountAndMaximumPly) {
  // A leading *3 counts the game three times. From the start h2e2 has 3 + 1 = 4 and h0g2 has 1;
  // after h2e2, h9g7 has 3 and h7e7 has 1. A minimum of 2 drops the two moves with 1.
  const std::string games = "*3 h2e2 h9g7 h0g2\nh2e2 h7e7\nh0g2\n";
  MakeBookOptions options;
  options.minCount = 2;
  EXPECT_EQ(Book(games, options),
            (Strings{Line("h0g2", 3, AfterCannonAndHorse), Line("h9g7", 3, AfterH2e2, "b"),
                     Line("h2e2", 4, StartBoardText)}));
  // Clears the minimum as well, so h0g2 with its single game returns. With one ply only the first
  // move of each game is tallied.
  options = {};
  options.maxPly = 1;
  EXPECT_EQ(Book(games, options), (Strings{Line("h0g2", 1, StartBoardText), Line("h2e2", 4, StartBoardText)}));
}

// The weights one weighting should give to the moves of the same set of games.
struct WeightingCase {
  const char* name;
  BookWeighting weighting;
  int h2e2, h0g2;  // at the start
  int h9g7, h7e7;  // black's answers to h2e2
};

class Weighting : public testing::TestWithParam<WeightingCase> {};

TEST_P(Weighting, FavoursTheMovesOfTheSideThatWon) {
  const WeightingCase& c = GetParam();
  // h2e2: 4 games, red won 1 and lost 3; h0g2: 2 games, a draw and one without result.
  // After h2e2, h9g7: 3 games, black won 2 (one game of weight 2) and lost 1; h7e7: won its one.
  const std::string games = "h2e2 h9g7 1-0\nh2e2 h7e7 0-1\n*2 h2e2 h9g7 0-1\nh0g2 h9g7 1/2-1/2\nh0g2 h9g7\n";
  MakeBookOptions options;
  options.weighting = c.weighting;
  options.maxPly = 2;
  const Strings book = Book(games, options);
  const Strings expected = {Line("h9g7", c.h9g7, AfterH2e2, "b"), Line("h7e7", c.h7e7, AfterH2e2, "b"),
                            Line("h0g2", c.h0g2, StartBoardText), Line("h2e2", c.h2e2, StartBoardText)};
  // Looks for the lines one by one, since the games that open with h0g2 also put black's answer to
  // it in the book.
  for (const std::string& line : expected) EXPECT_NE(std::find(book.begin(), book.end(), line), book.end()) << line;
}

// Result is the mover's share of the points in percent: h2e2 won 1 of 4, giving 25, and h9g7 won 2
// of 3, giving 67 after rounding. Both agrees with twice the count times that share: 2 * 4 * 1/4 =
// 2 for h2e2 and 2 * 3 * 2/3 = 4 for h9g7.
const WeightingCase WeightingCases[] = {
    {"Count", BookWeighting::Count, 4, 2, 3, 1},
    {"Result", BookWeighting::Result, 25, 50, 67, 100},
    {"Both", BookWeighting::Both, 2, 2, 4, 2},
};

INSTANTIATE_TEST_SUITE_P(Cases, Weighting, testing::ValuesIn(WeightingCases),
                         [](const testing::TestParamInfo<WeightingCase>& info) { return info.param.name; });

TEST(Tally, WeightsBeyondTheBookRangeAreScaledDownWithinTheirPosition) {
  // The largest weight of a position becomes 32767 and the others shrink with it: 20000 * 32767 /
  // 40000 is 16383.5, written as 16384. The single b0c2 would be 0.8 and is written as 1, so it
  // stays in the book.
  EXPECT_EQ(Book("*40000 h2e2 h9g7\n*20000 h0g2\n*1 b0c2\n"),
            (Strings{Line("h9g7", 32767, AfterH2e2, "b"), Line("b0c2", 1, StartBoardText),
                     Line("h0g2", 16384, StartBoardText), Line("h2e2", 32767, StartBoardText)}));
}

// --- verification ---

struct Verified {
  std::vector<BookEntry> entries;
  Strings book;
  VerifyReport report;
  std::string log;
};

// Tallies the games, lets VerifyBook change the entries in place, and keeps what it wrote to its
// log. The book text is made afterwards, so it shows the entries as verification left them.
Verified Verify(const std::string& games, const MakeBookOptions& options) {
  Verified result;
  result.entries = TallyGames(Games(games), options);
  std::FILE* log = std::tmpfile();
  VerifyBook(result.entries, options, result.report, log);
  // The stream was just written to; it must be repositioned before it may be read.
  std::rewind(log);
  for (int c; (c = std::fgetc(log)) != EOF;) result.log += static_cast<char>(c);
  std::fclose(log);
  result.book = Lines(BookText(result.entries));
  return result;
}

// Three games that share two plies and then part with three different red moves from AfterHorses.
// i0h0 is the one that loses material, which leaves two lines.
const std::string HorseGames = "h0g2 h9g7 i0h0\nh0g2 h9g7 b2e2\nh0g2 h9g7 b0c2\n";

// With extendPlies at 0 moves are only judged; a positive value also lets the engine carry the
// kept lines on to that ply.
MakeBookOptions VerifyOptions(int extendPlies, SearchStyle style = SearchStyle::Classic) {
  MakeBookOptions options;
  options.verify = true;
  options.depth = 3;
  options.style = style;
  options.margin = 50;
  options.extendPlies = extendPlies;
  return options;
}

class VerifyInStyle : public testing::TestWithParam<SearchStyle> {};

TEST_P(VerifyInStyle, DropsTheMoveThatLosesMaterialAtOnce) {
  const Verified verified = Verify(HorseGames, VerifyOptions(0, GetParam()));
  EXPECT_EQ(verified.report.dropped, 1);
  // The weights are not counted again after a drop: h0g2 and h9g7 keep 3, though one of their
  // three games went on with i0h0.
  EXPECT_EQ(verified.book, (Strings{Line("b0c2", 1, AfterHorses), Line("b2e2", 1, AfterHorses),
                                    Line("h9g7", 3, AfterH0g2, "b"),
                                    Line("h0g2", 3, StartBoardText)}));
  EXPECT_NE(verified.log.find("dropped i0h0"), std::string::npos) << verified.log;
}

// The style reaches the search: the strong style's scores are its network's.
TEST(Verify, EachStyleScoresWithItsOwnSearch) {
  const Verified classic = Verify(HorseGames, VerifyOptions(0, SearchStyle::Classic));
  const Verified strong = Verify(HorseGames, VerifyOptions(0, SearchStyle::Strong));
  EXPECT_NE(classic.log, strong.log);
}

INSTANTIATE_TEST_SUITE_P(Styles, VerifyInStyle, testing::Values(SearchStyle::Classic, SearchStyle::Strong),
                         [](const testing::TestParamInfo<SearchStyle>& info) {
                           return info.param == SearchStyle::Strong ? "Strong" : "Classic";
                         });

// The positions the start position reaches along the entries' moves, by
// the fewest plies, each with whether it has a candidate.
std::vector<std::map<std::string, bool>> Reached(const std::vector<BookEntry>& entries, int plies) {
  // Candidates by board, so that the walk below can follow the entries ply by ply.
  std::map<std::string, Strings> moves;
  for (const BookEntry& entry : entries) {
    char text[5];
    MoveToText(entry.move, text);
    moves[entry.board].push_back(text);
  }
  std::vector<std::map<std::string, bool>> reached(1);
  reached[0][StartBoardText] = moves.count(StartBoardText) > 0;
  std::set<std::string> seen = {StartBoardText};
  for (int ply = 1; ply <= plies; ++ply) {
    // Added before the loop, because growing the vector can move its elements, and the loop holds
    // references into the previous ply.
    reached.emplace_back();
    for (const auto& [board, hasMoves] : reached[ply - 1])
      for (const std::string& move : moves[board]) {
        const std::string child = BoardAfterMove(board, M(move.c_str()));
        // A board is kept only at the first ply that reaches it, so lines that run in circles add
        // nothing. This also protects the flag: the lookup in moves above leaves an empty list for
        // a board without candidates, and a later count would take that for a candidate.
        if (seen.insert(child).second) reached[ply][child] = moves.count(child) > 0;
      }
  }
  return reached;
}

TEST(Verify, ExtensionCarriesEveryKeptLineToThePlyAndRepeatsExactly) {
  const Verified first = Verify(HorseGames, VerifyOptions(5));
  const auto reached = Reached(first.entries, 5);
  for (int ply = 0; ply < 5; ++ply)
    for (const auto& [board, hasMoves] : reached[ply]) EXPECT_TRUE(hasMoves) << "ply " << ply << ": " << board;
  // Each written for the side to move at its ply, the engine's moves too.
  for (const BookEntry& entry : first.entries)
    for (int ply = 0; ply < 5; ++ply)
      if (reached[ply].count(entry.board) > 0) {
        // Red moves first, so black is to move at plies 1 and 3.
        EXPECT_EQ(entry.blackToMove, ply % 2 == 1) << entry.board;
      }
  // Two kept lines end at ply 3; the positions at ply 5 are where extension stops.
  EXPECT_EQ(reached[3].size(), 2u);
  EXPECT_FALSE(reached[5].empty());
  for (const auto& [board, hasMoves] : reached[5]) EXPECT_FALSE(hasMoves) << board;
  int added = 0;
  for (const BookEntry& entry : first.entries) added += entry.extension ? 1 : 0;
  EXPECT_EQ(first.report.added, added);
  // Two lines end at ply 3, and each needs a move there; at least one more is needed at ply 4.
  EXPECT_GE(added, 3);

  // A second run in the same process must not be swayed by anything the first one left behind.
  const Verified second = Verify(HorseGames, VerifyOptions(5));
  EXPECT_EQ(first.book, second.book);
}

TEST(Verify, PositionsByPlyCountThoseWithCandidates) {
  // The index is the ply. AfterHorses counts once despite its three moves, and the positions at
  // ply 3 have no candidate, so the list ends after three numbers.
  EXPECT_EQ(PositionsByPly(TallyGames(Games(HorseGames), {})), (std::vector<int>{1, 1, 1}));
}

// --- the command line ---

class CommandLine : public testing::Test {
 protected:
  void SetUp() override {
    InitTestTables();
    directory = std::filesystem::temp_directory_path() / ("zelka-makebook-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
  }
  void TearDown() override { std::filesystem::remove_all(directory); }

  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (directory / name).string();
    // Binary mode keeps the line ends as given. The temporary stream closes at the end of the
    // statement, so the tool finds the whole text on disk.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // Runs the tool in this process; its standard error goes to `errors`.
  int Run(Strings arguments) {
    arguments.insert(arguments.begin(), {"zelka", "makebook"});
    // Filled only after the insertion above, as the pointers must stay valid while the tool runs.
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    testing::internal::CaptureStderr();
    const int status = RunMakeBookTool(static_cast<int>(argv.size()), argv.data());
    errors = testing::internal::GetCapturedStderr();
    return status;
  }

  std::filesystem::path directory;
  std::string errors;
};

TEST_F(CommandLine, AnIllegalMoveStopsOnlyItsGameAndIsNamedByFileLineAndMove) {
  const std::string lines = Write("games.txt", "h2e2 h9g7\nh2e2 h9g7 h0h5 i9h9\nb0c2 # last\n");
  const std::string pgn = Write("more.pgn", "[Result \"1-0\"]\n1. h2e2 h7e7 *\n");
  const std::string book = (directory / "book.dat").string();
  ASSERT_EQ(Run({lines, pgn, "-o", book}), 0) << errors;
  EXPECT_NE(errors.find(lines + ":2: illegal move h0h5 (ply 3)"), std::string::npos) << errors;
  // The second game still counts up to its illegal move: h9g7 has 2, and h2e2 has 3 with the game
  // from the PGN file. The run succeeds all the same.
  EXPECT_EQ(Lines(Read(book)), (Strings{Line("h7e7", 1, AfterH2e2, "b"), Line("h9g7", 2, AfterH2e2, "b"),
                                        Line("b0c2", 1, StartBoardText), Line("h2e2", 3, StartBoardText)}));
}

TEST_F(CommandLine, TheSameGamesInAnyOrderGiveTheSameSortedBook) {
  const std::string a = Write("a.txt", "h2e2 h9g7 h0g2\ng0e2 g9e7\n");
  const std::string b = Write("b.txt", "g0e2 g9e7\nh2e2 h9g7 h0g2\n");
  const std::string first = (directory / "first.dat").string(), second = (directory / "second.dat").string();
  ASSERT_EQ(Run({a, "-o", first}), 0) << errors;
  ASSERT_EQ(Run({"--output=" + second, b}), 0) << errors;
  EXPECT_EQ(Read(first), Read(second));
  const Strings lines = Lines(Read(first));
  // Two first moves, one answer to each, and the third ply of the longer game.
  EXPECT_EQ(lines.size(), 5u);
  // By board, then move.
  const auto key = [](const std::string& line) {
    std::istringstream fields(line);
    std::string move, weight, board, side;
    fields >> move >> weight >> board >> side;
    return board + " " + side + " " + move;
  };
  EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end(),
                             [&](const std::string& x, const std::string& y) { return key(x) < key(y); }));

  const std::string redSide = (directory / "red.dat").string();
  ASSERT_EQ(Run({"--red-side", a, "-o", redSide}), 0) << errors;
  for (const std::string& line : Lines(Read(redSide))) EXPECT_EQ(line.substr(line.size() - 2), " w") << line;
}

// The style goes to the verification, which names it in its summary; classic is the default.
TEST_F(CommandLine, VerifiesInTheStyleItIsGiven) {
  const std::string games = Write("games.txt", HorseGames);
  // The depth and the style may follow their option as the next argument or after an equals sign.
  const std::pair<Strings, const char*> cases[] = {
      {{"--verify", "3", "--style", "strong"}, "style strong, depth 3"},
      {{"--style=strong", "--verify=2"}, "style strong, depth 2"},
      {{"--verify", "3", "--style", "classic"}, "style classic, depth 3"},
      {{"--verify", "3"}, "style classic, depth 3"},
  };
  for (const auto& [options, summary] : cases) {
    Strings arguments = options;
    arguments.insert(arguments.end(), {games, "-o", (directory / "book.dat").string()});
    EXPECT_EQ(Run(arguments), 0) << errors;
    EXPECT_NE(errors.find(summary), std::string::npos) << errors;
  }
}

TEST_F(CommandLine, RefusesWhatItCannotTake) {
  const std::string games = Write("games.txt", "h2e2\n");
  // The games file is valid, so apart from the empty row it is the options that are refused.
  // Margin, extend and style belong to verification and are turned down without --verify.
  const Strings refused[] = {
      {},
      {games, "--bogus"},
      {games, "--max-ply", "0"},
      {games, "--min-count", "x"},
      {games, "--weight", "luck"},
      {games, "--margin", "50"},
      {games, "--extend", "12"},
      {games, "--verify", "64"},
      {games, "--style", "strong"},
      {games, "--verify", "--style", "fast"},
      {games, "--verify", "--style"},
      {games, "-o"},
  };
  for (const Strings& arguments : refused) {
    std::string shown;
    for (const std::string& argument : arguments) shown += argument + " ";
    EXPECT_EQ(Run(arguments), 2) << shown;
    EXPECT_NE(errors.find("usage: zelka makebook"), std::string::npos) << shown;
  }
  // Files that are missing or hold no game give status 1, as opposed to 2 for a command line that
  // makes no sense.
  EXPECT_EQ(Run({(directory / "missing.txt").string()}), 1);
  EXPECT_NE(errors.find("cannot read"), std::string::npos);
  EXPECT_EQ(Run({Write("none.txt", "# nothing\n")}), 1);
  EXPECT_NE(errors.find("no games"), std::string::npos);
}

}  // namespace
