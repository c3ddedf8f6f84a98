// The opening book read from small book files that each test writes.

#include "book/book.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "board/tables.h"
#include "board/zobrist.h"
#include "platform/output.h"
#include "search/book_answer.h"
#include "shell/position_command.h"
#include "shell/ucci_report.h"

namespace {

using Lines = std::vector<std::string>;

const std::string Start = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";

// The lines of a lookup that reads the book and finds these candidate lines.
Lines Found(const Lines& candidates) {
  // A miss begins with the same two lines once the file has been opened, so the tests pass its
  // failure line here as well.
  Lines lines = {"info searching openbook...", "info depth 0"};
  lines.insert(lines.end(), candidates.begin(), candidates.end());
  return lines;
}

// Gives each test a directory of its own, a game at the starting position and a fresh BookState. A
// test writes a book, calls Lookup and then reads printed, chosen and score, which the next Lookup
// replaces. The miss count in book carries over from one lookup to the next within a test.
class BookTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { InitTables(); }

  void SetUp() override {
    const std::string pattern = (std::filesystem::temp_directory_path() / "zelka-book-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs a writable buffer with its own
    // terminator.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    directory = name.data();
    bookFile = directory + "/book.dat";
    Load("fen " + Start);
  }
  void TearDown() override { std::filesystem::remove_all(directory); }

  void Load(const std::string& text) { ASSERT_TRUE(SetPosition(game, text.c_str())) << text; }

  void WriteBook(const std::string& text) const {
    // Mode "w" empties the file first, so a second call in the same test replaces the book instead
    // of adding to it.
    std::FILE* file = std::fopen(bookFile.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs(text.c_str(), file);
    std::fclose(file);
  }

  // Runs one lookup; the lines a "go" prints for it go to `printed`, its
  // move text to `chosen`.
  Move Lookup() {
    std::FILE* stream = std::tmpfile();
    SetOutputStream(stream);
    // A lookup may try moves on the game, but must hand it back with the same key and history
    // length; both are checked after the call.
    const ZobristKey keyBefore = game.zobristKey;
    const std::uint32_t historyBefore = game.historyCount;
    BookLookupResult found;
    BookLookup(bookFile.c_str(), game, book, found);
    ReportBookLookup(UcciReport, bookFile.c_str(), found);
    const Move move = found.move;
    // No 16-bit weight can equal -99999, so a miss cannot pass for a candidate's score.
    score = found.move == NoMove ? -99999 : found.score;
    // The stream is detached before it is read and closed, so that later output cannot go to a
    // closed file.
    SetOutputStream(nullptr);
    EXPECT_EQ(game.zobristKey, keyBefore);
    EXPECT_EQ(game.historyCount, historyBefore);
    // Going from writing to reading on one stream requires a reposition in between, which the
    // rewind provides.
    std::rewind(stream);
    printed.clear();
    char line[4096];
    while (std::fgets(line, sizeof line, stream) != nullptr) printed.emplace_back(line, std::strlen(line) - 1);
    std::fclose(stream);
    chosen = move == NoMove ? "none" : Text(move);
    return move;
  }

  static std::string Text(Move move) {
    char text[5];
    MoveToText(move, text);
    return text;
  }

  std::string directory;
  std::string bookFile;
  BookState book;  // the game's misses so far, and the seed source
  Position game;
  Lines printed;
  std::string chosen;
  int score = 0;
};

// The second line shows that leading blanks, tabs and trailing move counters do not prevent a
// match. The third belongs to the position after h2e2 with Black to move, so it must not appear.
// The seed is not fixed here, so either move may be played, but its score must be its own weight.
TEST_F(BookTest, HitPrintsEveryCandidateAndPlaysOne) {
  WriteBook("h2e2 3 " + Start + "\n"
            "  \th0g2   1 \t" + Start + " - - 0 1\n"
            "h9g7 5 rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C4/9/RNBAKABNR b\n");
  Lookup();
  EXPECT_EQ(printed, Found({"info depth 0 score 3 pv h2e2", "info depth 0 score 1 pv h0g2"}));
  EXPECT_TRUE((chosen == "h2e2" && score == 3) || (chosen == "h0g2" && score == 1)) << chosen << " " << score;
  EXPECT_EQ(book.missCount, 0u);
}

// The seed source takes no arguments, so the test hands it the current seed through this variable,
// which is also the loop counter below.
std::uint32_t fixedSeed = 0;
std::uint32_t FixedSeed() { return fixedSeed; }

TEST_F(BookTest, TheDrawTakesItsSeedFromTheSeedSource) {
  WriteBook("h2e2 3 " + Start + "\nh0g2 1 " + Start + "\n");
  const BookCandidate candidates[] = {{TextToMove("h2e2"), 3}, {TextToMove("h0g2"), 1}};
  book.seedSource = FixedSeed;
  for (fixedSeed = 0; fixedSeed < 20; ++fixedSeed) {
    // Repeats the draw outside the lookup: seed, take one Random32 value, choose. The results
    // agree as long as the lookup draws in just that way and the candidates above stand in the
    // same order as the book's lines.
    SeedRandom(fixedSeed);
    const int expected = ChooseBookCandidate(candidates, 2, Random32());
    // A choice of -1 would index before the array in the next check.
    ASSERT_GE(expected, 0);
    EXPECT_EQ(Lookup(), candidates[expected].move) << "seed " << fixedSeed;
  }
}

TEST_F(BookTest, BlackToMoveMatchesTheColourReversedLine) {
  Load("fen " + Start + " moves h2e2");
  // Red to move with black's cannon in the centre: the game position mirrored.
  WriteBook("h0g2 5 rnbakabnr/9/1c2c4/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w\n");
  Lookup();
  // The printed candidate keeps the book's own text, while the move returned is turned round for
  // Black: ranks 0 and 2 become 9 and 7 and the files stay, so h0g2 is played as h9g7.
  EXPECT_EQ(printed, Found({"info depth 0 score 5 pv h0g2"}));
  EXPECT_EQ(chosen, "h9g7");
  EXPECT_EQ(score, 5);
}

TEST_F(BookTest, MoveIntoARepeatedPositionIsNotOffered) {
  // Both Cannons go out and back, so the starting position stands again with Red to move. Another
  // h2e2 would repeat the position after the first move, so it is left out despite its weight of
  // 10.
  Load("fen " + Start + " moves h2e2 h7e7 e2h2 e7h7");
  WriteBook("h2e2 10 " + Start + "\nh0g2 1 " + Start + "\n");
  Lookup();
  EXPECT_EQ(printed, Found({"info depth 0 score 1 pv h0g2"}));
  EXPECT_EQ(chosen, "h0g2");
}

TEST_F(BookTest, UnusableLinesAreSkipped) {
  // The Rook on e4 checks the King on e0. Stepping to e1 stays on the open file, while f0 leaves
  // it.
  const std::string inCheck = "3k5/9/9/9/9/4r4/9/9/9/4K4 w";
  const std::string lines[] = {
      "a0a5 7 " + Start,                  // the Rook is blocked by its own Pawn
      "zz9z 7 " + Start,                  // not a square
      "h2e2 32768 " + Start,              // weight beyond 16 bits
      "h2e2 -32769 " + Start,             // likewise
      "h2e2 99999999999999999999 " + Start,
      "h2e2 5 rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKAXNR w",  // FEN rejected
      "h2e2 5 " + Start.substr(0, Start.size() - 2),  // no side letter
      "h2e2 5",                           // no position
      "h2e2",                             // too short
      "h2e2 5" + Start,                   // no blank after the weight
      "",
      "   \t",
      "e0e1 9 " + inCheck,                // stays in check: never legal
  };
  std::string book;
  for (const std::string& line : lines) book += line + "\n";
  WriteBook(book);
  Lookup();
  EXPECT_EQ(printed, Found({"info load move from book " + bookFile + " fail"}));

  // The same lines with one good one for each position.
  WriteBook(book + "h0g2 2 " + Start + "\ne0f0 3 " + inCheck + "\n");
  Lookup();
  EXPECT_EQ(printed, Found({"info depth 0 score 2 pv h0g2"}));
  Load("fen " + inCheck);
  Lookup();
  EXPECT_EQ(printed, Found({"info depth 0 score 3 pv e0f0"}));
}

// Characters beyond the board read by TextToMove as the squares of a real
// move: "x3e2" and "h2u3" are h2e2 there, so such lines were offered and
// printed as "pv x3e2".
TEST_F(BookTest, MoveFieldThatOnlyAliasesALegalMoveIsSkipped) {
  // The letter x lies 16 files beyond h, and one rank higher takes 16 off the square, so x3 comes
  // to 0xAA just as h2 does. In the same way u3 comes to 0xA7, which is e2. The text itself
  // therefore has to be checked, not just the move it yields.
  WriteBook("x3e2 10 " + Start + "\nh2u3 10 " + Start + "\n");
  Lookup();
  EXPECT_EQ(printed, Found({"info load move from book " + bookFile + " fail"}));
  EXPECT_EQ(chosen, "none");
}

TEST_F(BookTest, WeightsAtTheEdgesOfSixteenBitsAreTaken) {
  // These are the largest and smallest signed 16-bit values; one step beyond either is refused in
  // UnusableLinesAreSkipped. A plus sign is accepted and not printed back.
  WriteBook("h2e2 32767 " + Start + "\nh0g2 -32768 " + Start + "\nb0c2 +7 " + Start + "\n");
  Lookup();
  EXPECT_EQ(printed, Found({"info depth 0 score 32767 pv h2e2", "info depth 0 score -32768 pv h0g2",
                                          "info depth 0 score 7 pv b0c2"}));
}

TEST_F(BookTest, AtMost256CandidatesAreCollected) {
  std::string book;
  // Repeated lines are not merged: each takes a place of its own until 256 are filled. The output
  // is then 2 + 256 = 258 lines, and the remaining 44 book lines leave no trace.
  for (int i = 0; i < 300; ++i) book += "h2e2 1 " + Start + "\n";
  WriteBook(book);
  Lookup();
  EXPECT_EQ(printed.size(), Found({}).size() + BookCandidateCapacity);
  EXPECT_EQ(chosen, "h2e2");
}

TEST_F(BookTest, OverlongLineIsReadInPiecesOfItsOwn) {
  // The first 1023 characters are a piece that holds no candidate; the rest is a good line.
  WriteBook(std::string(1023, 'x') + "h0g2 4 " + Start + "\n");
  Lookup();
  EXPECT_EQ(printed, Found({"info depth 0 score 4 pv h0g2"}));
}

TEST_F(BookTest, AllWeightsZeroDrawAnyAndReportZero) {
  WriteBook("h2e2 0 " + Start + "\nh0g2 0 " + Start + "\n");
  Lookup();
  EXPECT_TRUE(chosen == "h2e2" || chosen == "h0g2") << chosen;
  // Zero is the weight of the move played, not a sign of a miss, which Lookup would record as
  // -99999.
  EXPECT_EQ(score, 0);
}

TEST_F(BookTest, ThreeMissesCloseTheBookUntilLoadbook) {
  // The file can be read but holds nothing for the game's position, which is what counts as a
  // miss.
  WriteBook("h9g7 5 rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C4/9/RNBAKABNR b\n");
  for (int miss = 1; miss <= 3; ++miss) {
    Lookup();
    EXPECT_EQ(printed, Found({"info load move from book " + bookFile + " fail"}));
    EXPECT_EQ(book.missCount, static_cast<std::uint32_t>(miss));
  }
  // The book now has a matching line, so the refusal that follows comes from the miss count alone
  // and not from the file's contents.
  WriteBook("h2e2 5 " + Start + "\n");
  Lookup();
  EXPECT_EQ(printed, Lines{"don't open book"});
  EXPECT_EQ(chosen, "none");
  book.missCount = 0;  // what "setoption loadbook" does
  Lookup();
  EXPECT_EQ(chosen, "h2e2");
}

TEST_F(BookTest, MissingFileNeverCountsAsAMiss) {
  bookFile = directory + "/absent.dat";
  // Four rounds are one more than the three misses that close a book, so a wrongly counted failure
  // would change the last message.
  for (int i = 0; i < 4; ++i) {
    Lookup();
    EXPECT_EQ(printed, Lines{"open book " + bookFile + " fail"});
  }
  EXPECT_EQ(book.missCount, 0u);
}

TEST_F(BookTest, EveryLineOfTheShippedBookIsTaken) {
  // By position: the candidate lines that a lookup must print for it.
  std::map<std::string, Lines> expected;
  std::ifstream shipped(ZELKA_SHIPPED_BOOK);
  ASSERT_TRUE(shipped.is_open());
  std::string move, weight, board, side;
  // Reads four blank-separated fields per entry, so a line with trailing move counters would put
  // the following ones out of step. The weight stays text and must be spelled as the lookup prints
  // it.
  while (shipped >> move >> weight >> board >> side)
    expected[board + " " + side].push_back("info depth 0 score " + weight + " pv " + move);
  // Without this an empty or misread book would leave the loop below with nothing to check, and
  // the test would pass.
  ASSERT_EQ(expected.count(Start), 1u);
  bookFile = ZELKA_SHIPPED_BOOK;
  for (const auto& [fen, lines] : expected) {
    Load("fen " + fen);
    // Starts each position with a clean count, so that misses on some positions cannot close the
    // book for the rest.
    book.missCount = 0;
    Lookup();
    for (const std::string& line : lines)
      EXPECT_NE(std::find(printed.begin(), printed.end(), line), printed.end()) << fen << ": " << line;
    EXPECT_NE(chosen, "none") << fen;
  }
}

TEST(Random32, CombinesThreeFifteenBitDraws) {
  SeedRandom(12345);
  // The draws are stored one by one because the order in which operands of a single expression are
  // evaluated is not fixed. The first draw ends up shifted by 30, so just its two lowest bits
  // remain in the 32-bit result.
  const std::uint32_t d1 = static_cast<std::uint32_t>(Random15());
  const std::uint32_t d2 = static_cast<std::uint32_t>(Random15());
  const std::uint32_t d3 = static_cast<std::uint32_t>(Random15());
  SeedRandom(12345);
  EXPECT_EQ(Random32(), (((d1 << 15) ^ d2) << 15) ^ d3);
}

TEST(BookSeed, DiffersForEnginesStartedInTheSameSecond) {
  constexpr std::uint64_t Second = 1798848000ull * 1000000;  // a whole second, in microseconds
  const struct {
    std::uint64_t microseconds;
    std::uint32_t processId;
  } moments[] = {
      {Second, 4242}, {Second, 4243}, {Second + 1, 4242}, {Second + 999999, 4242}, {Second, 65536 + 4242},
  };
  for (const auto& a : moments) {
    for (const auto& b : moments) {
      if (&a == &b) continue;
      EXPECT_NE(BookSeed(a.microseconds, a.processId), BookSeed(b.microseconds, b.processId))
          << a.microseconds << "/" << a.processId << " and " << b.microseconds << "/" << b.processId;
    }
  }
}

TEST(ChooseBookCandidate, WalksTheWeightsInFileOrder) {
  const BookCandidate threeToOne[] = {{1, 3}, {2, 1}};
  const BookCandidate zeros[] = {{1, 0}, {2, 0}, {3, 0}};
  const BookCandidate cancelling[] = {{1, 5}, {2, -5}};  // sum 0: drawn as equal
  const BookCandidate negativeSum[] = {{1, -3}, {2, 1}};
  const struct {
    const BookCandidate* candidates;
    int count;
    std::uint32_t random;
    int chosen;
  } cases[] = {
      {threeToOne, 2, 0, 0},  {threeToOne, 2, 2, 0},  {threeToOne, 2, 3, 1},  {threeToOne, 2, 6, 0},
      {threeToOne, 2, 7, 1},  {zeros, 3, 0, 0},       {zeros, 3, 4, 1},       {zeros, 3, 0xFFFFFFFF, 0},
      {cancelling, 2, 1, 1},  {negativeSum, 2, 0, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ChooseBookCandidate(c.candidates, c.count, c.random), c.chosen) << "random " << c.random;
}

TEST(ChooseBookCandidate, ThreeToOneFromTheGeneratorsSequence) {
  const BookCandidate candidates[] = {{1, 3}, {2, 1}};
  int first = 0;
  constexpr int Seeds = 8000;
  for (std::uint32_t seed = 0; seed < Seeds; ++seed) {
    SeedRandom(seed);
    if (ChooseBookCandidate(candidates, 2, Random32()) == 0) ++first;
  }
  // Expects 6000 of the 8000 seeds to choose the first candidate, give or take 200. Each seed
  // supplies one draw, so this tests how consecutive seeds spread, not one long sequence.
  EXPECT_NEAR(first, Seeds * 3 / 4, Seeds / 40);
}

}  // namespace
