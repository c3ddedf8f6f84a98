// The book as the engine uses it at the start of every search, through the
// real engine started in a directory of the test's choosing.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine_process.h"

namespace {

using Lines = std::vector<std::string>;

// This is the board field alone. Callers append " w" or " w - - 0 1" themselves, so that both
// short and full FEN texts are tried.
const std::string StartFen = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR";

// The comparison is for the whole line, so "info depth 1" matches that bare line but neither "info
// depth 10" nor a line that goes on with a score.
bool Contains(const Lines& lines, const std::string& line) {
  for (const std::string& l : lines)
    if (l == line) return true;
  return false;
}

// The move of the "bestmove" line that ends the lines.
std::string BestMove(const Lines& lines) {
  // With position 0 as its limit, rfind tests the start of the line alone. "none" can't be
  // mistaken for a move, so callers can compare it with one directly.
  if (lines.empty() || lines.back().rfind("bestmove ", 0) != 0) return "none";
  // "bestmove " is nine characters long and a move is four, so text after the move is left out.
  return lines.back().substr(9, 4);
}

// The moves the lookup printed as candidates.
std::set<std::string> Candidates(const Lines& lines) {
  std::set<std::string> moves;
  for (const std::string& line : lines) {
    int weight, length = 0;
    char move[5];
    // The %n is not counted in the result, so a match gives 2. It leaves in length how far the
    // match went, and comparing that with the line's size rejects a line that goes on after one
    // move. The length is reached only after both fields were read, since && stops earlier
    // otherwise.
    if (std::sscanf(line.c_str(), "info depth 0 score %d pv %4s%n", &weight, move, &length) == 2 &&
        static_cast<std::size_t>(length) == line.size())
      moves.insert(move);
  }
  return moves;
}

// The position must be sent before "go". The depth limit keeps the search short where the book
// gives no answer.
Lines Search(EngineProcess& engine, const std::string& position) {
  engine.send("position " + position);
  engine.send("go depth 3");
  return engine.readUntil("bestmove", 60000);
}

TEST(ShippedBook, StartedInTheRepositoryTheEnginePlaysFromIt) {
  EngineProcess engine({}, ZELKA_SOURCE_DIR);
  ASSERT_FALSE(engine.ucci().empty());
  const std::string positions[] = {
      "fen " + StartFen + " w - - 0 1",
      "startpos",
      "opengamepos",  // after h2e2
      "fen " + StartFen + " w - - 0 1 moves h2e2 h9g7",
      "fen " + StartFen + " w - - 0 1 moves h2e2 h9g7 h0g2",
  };
  for (const std::string& position : positions) {
    SCOPED_TRACE(position);
    const Lines lines = Search(engine, position);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "info searching openbook...");
    EXPECT_FALSE(Contains(lines, "info depth 1"));  // answered without a search
    // A set holds a move once, so the count is 1 for a printed candidate and 0 otherwise. A reply
    // without a bestmove gives "none", which fails here too.
    EXPECT_EQ(Candidates(lines).count(BestMove(lines)), 1u) << BestMove(lines);
  }
}

// Each test gets its own directory and an engine started in it. The book there has one line, h0g2
// with weight 1 for the start position, so any other position is a miss.
class OwnBook : public testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test processes that run at the same time out of each other's
    // directories.
    directory = std::filesystem::temp_directory_path() / ("zelka-own-book-" + std::to_string(getpid()));
    std::filesystem::create_directory(directory);
    std::FILE* file = std::fopen((directory / "book.dat").c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs(("h0g2 1 " + StartFen + " w\n").c_str(), file);
    // Closing the file writes out the buffered line before the engine is started.
    std::fclose(file);
    engine = std::make_unique<EngineProcess>(std::vector<std::string>{}, directory.string());
    ASSERT_FALSE(engine->ucci().empty());
  }
  void TearDown() override {
    // The engine goes before the directory it was started in is removed.
    engine.reset();
    std::filesystem::remove_all(directory);
  }

  std::filesystem::path directory;
  // A pointer, because the engine can be constructed only once SetUp has made its directory and
  // book.
  std::unique_ptr<EngineProcess> engine;
};

TEST_F(OwnBook, BookMoveIsPlayedWithItsLines) {
  const Lines lines = Search(*engine, "fen " + StartFen + " w");
  // Fewer than three lines must end the test here, as begin() + 3 below would run past the end.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 3),
            (Lines{"info searching openbook...", "info depth 0", "info depth 0 score 1 pv h0g2"}));
  EXPECT_EQ(BestMove(lines), "h0g2");
}

TEST_F(OwnBook, OpenbookOffSearchesWithoutTheBook) {
  EXPECT_EQ(engine->reply("openbook off"), Lines{"ok - open book off Now"});
  const Lines lines = Search(*engine, "fen " + StartFen + " w");
  EXPECT_FALSE(Contains(lines, "info searching openbook..."));
  EXPECT_TRUE(Contains(lines, "info depth 1"));
  EXPECT_NE(BestMove(lines), "none");
}

TEST_F(OwnBook, ThreeMissesCloseTheBookUntilSetoptionLoadbook) {
  // "opengamepos" is the position after h2e2, which the one-line book does not hold. Each pass is
  // therefore a miss, and the engine must still find a move by searching.
  for (int miss = 0; miss < 3; ++miss) {
    const Lines lines = Search(*engine, "opengamepos");
    EXPECT_TRUE(Contains(lines, "info load move from book book.dat fail")) << miss;
    EXPECT_NE(BestMove(lines), "none");
  }
  // The start position is in the book, so it is the three misses that keep the book from answering
  // now.
  Lines lines = Search(*engine, "fen " + StartFen + " w");
  EXPECT_TRUE(Contains(lines, "don't open book"));
  EXPECT_FALSE(Contains(lines, "info searching openbook..."));
  EXPECT_EQ(engine->reply("setoption loadbook"), Lines{});
  lines = Search(*engine, "fen " + StartFen + " w");
  EXPECT_EQ(BestMove(lines), "h0g2");
}

TEST_F(OwnBook, ANewGameOpensTheBookAgain) {
  for (int miss = 0; miss < 3; ++miss) Search(*engine, "opengamepos");
  ASSERT_TRUE(Contains(Search(*engine, "fen " + StartFen + " w"), "don't open book"));
  EXPECT_EQ(engine->reply("setoption newgame"), Lines{});
  EXPECT_EQ(BestMove(Search(*engine, "fen " + StartFen + " w")), "h0g2");
}

// The book would have h0g2 for this position. Reaching depth 2 shows that a search is running, and
// "stop" must then still bring a bestmove.
TEST_F(OwnBook, AnalysisSearchesInsteadOfAnsweringFromTheBook) {
  engine->send("position fen " + StartFen + " w");
  engine->send("go infinite");
  const Lines thinking = engine->readUntil("info depth 2", 60000);
  EXPECT_FALSE(Contains(thinking, "info searching openbook..."));
  engine->send("stop");
  EXPECT_NE(BestMove(engine->readUntil("bestmove", 60000)), "none");
}

// The value contains a blank and capitals, so it must be taken up to the end of the line and
// unchanged. The second command uses the short spelling and names book.dat, which the rename has
// taken away, so opening it fails.
TEST_F(OwnBook, BookFileOptionNamesAnotherBookWithItsLetterCase) {
  std::filesystem::rename(directory / "book.dat", directory / "My Book.DAT");
  EXPECT_EQ(engine->reply("setoption name BookFile value My Book.DAT"), Lines{});
  EXPECT_EQ(BestMove(Search(*engine, "fen " + StartFen + " w")), "h0g2");
  EXPECT_EQ(engine->reply("setoption BookFile book.dat"), Lines{});
  EXPECT_TRUE(Contains(Search(*engine, "fen " + StartFen + " w"), "open book book.dat fail"));
}

// A book file, a table size and a thread count set while a search runs: the
// running search keeps what it started with (the engine under the
// sanitizers reads no freed name or table), and the next search uses them.
TEST_F(OwnBook, OptionsSetDuringASearchServeTheNextOne) {
  // Longer than any string kept inside its own record: setting it moves the text.
  const std::string longName = "a book whose name is far longer than a short string.dat";
  std::FILE* file = std::fopen((directory / longName).c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs(("h2e2 1 " + StartFen + " w\n").c_str(), file);
  std::fclose(file);
  engine->send("position fen " + StartFen + " w");
  engine->send("go infinite");
  ASSERT_TRUE(Contains(engine->readUntil("info depth 2", 60000), "info depth 2"));
  engine->send("setoption BookFile " + longName);
  engine->send("setoption Hash 32");
  engine->send("setoption name Threads value 3");
  engine->send("isready");  // answered by the running search's poll, after the options
  const Lines thinking = engine->readUntil("readyok", 10000);
  ASSERT_FALSE(thinking.empty());
  EXPECT_EQ(thinking.back(), "readyok");
  EXPECT_FALSE(Contains(thinking, "bestmove"));
  engine->send("stop");
  EXPECT_NE(BestMove(engine->readUntil("bestmove", 60000)), "none");

  const Lines fromBook = Search(*engine, "fen " + StartFen + " w");
  EXPECT_EQ(BestMove(fromBook), "h2e2") << "the new book's move";
  const Lines searched = Search(*engine, "opengamepos");  // in neither book: three threads search it
  EXPECT_TRUE(Contains(searched, "info load move from book " + longName + " fail"));
  EXPECT_TRUE(Contains(searched, "info depth 3"));
  EXPECT_NE(BestMove(searched), "none");
  EXPECT_EQ(engine->reply("status"), Lines{"idle"});
}

// A book that is no regular file is not read: opening a pipe without a
// writer, or reading a device, would keep the engine from ever answering.
TEST_F(OwnBook, ABookThatIsNoRegularFileIsRefusedAtOnce) {
  std::filesystem::remove(directory / "book.dat");
  ASSERT_EQ(mkfifo((directory / "pipe.dat").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", directory / "zero.dat");
  std::filesystem::create_directory(directory / "folder.dat");
  for (const char* name : {"pipe.dat", "zero.dat", "folder.dat"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(engine->reply(std::string("setoption BookFile ") + name), Lines{});
    const Lines lines = Search(*engine, "fen " + StartFen + " w");
    EXPECT_TRUE(Contains(lines, std::string("open book ") + name + " fail"));
    EXPECT_NE(BestMove(lines), "none");
    // An answer to "status" shows that the engine still reads commands after the refusal.
    EXPECT_EQ(engine->reply("status"), Lines{"idle"});
  }
}

}  // namespace
