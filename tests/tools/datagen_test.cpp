// zelka datagen: the rules that end a game of self-play, and runs of the
// command: whole, decodable records of quiet positions, resumed runs that
// play new games, the same games again from the same seed, refusals.

#include "tools/datagen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "board/attacks.h"
#include "board/score.h"
#include "hash/tt.h"
#include "movegen/position_text.h"
#include "position_checks.h"
#include "tools/game_end.h"
#include "tools/self_play.h"

namespace {

using Strings = std::vector<std::string>;

// One row of the table below. The ply count is given on its own and not taken from the moves in
// the text: the mated row passes 20 with no move played. The result is compared only when an end
// is expected, so the first row's Drawn is never checked.
struct EndCase {
  const char* position;  // a position text, as "position" takes it
  int plies;
  GameEnd end;
  GameResult result;
};

TEST(GameEnd, RulesVerdictOfTheEnginesRules) {
  InitTestTables();
  const EndCase cases[] = {
      {StartPositionText, 0, GameEnd::None, GameResult::Drawn},
      // Mated, and stalemated: either way the side to move has lost.
      {"fen 3k5/9/9/9/9/9/9/9/4R4/3RK4 b", 20, GameEnd::NoLegalMove, GameResult::RedWon},
      {"fen 3k5/9/9/9/5r3/9/9/9/3r5/4K4 w", 20, GameEnd::NoLegalMove, GameResult::RedLost},
      // The Rooks step out and back: the position returns, a draw.
      {"fen rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1 moves a0a1 a9a8 a1a0 a8a9",
       4, GameEnd::Repetition, GameResult::Drawn},
      // Red's Rook checks with every move of the cycle: red loses.
      {"fen 4k4/9/9/9/9/9/9/9/9/R2K5 w - - 0 1 moves a0a9 e9e8 a9a8 e8e9 a8a9 e9e8 a9a8 e8e9", 30,
       GameEnd::Repetition, GameResult::RedLost},
      // Two bare Kings and Advisors: nothing can cross the river.
      {"fen 3a1k3/9/9/9/9/9/9/9/9/3AK4 w", 40, GameEnd::DrawRule, GameResult::Drawn},
      {StartPositionText, SelfPlayPlyCap, GameEnd::PlyCap, GameResult::Drawn},
  };
  // Each row starts from a new Position, since the moves in one text must not count towards the
  // repetitions of the next.
  for (const EndCase& c : cases) {
    Position pos;
    ASSERT_TRUE(SetPosition(pos, c.position)) << c.position;
    const GameVerdict verdict = RulesVerdict(pos, c.plies);
    EXPECT_EQ(verdict.end, c.end) << c.position;
    if (c.end != GameEnd::None) {
      EXPECT_EQ(verdict.result, c.result) << c.position;
    }
  }
}

TEST(GameEnd, AdjudicationWantsBothSidesToAgreeForLong) {
  // Red to move at even plies; each score is the side to move's.
  Adjudicator win;
  // Shared by the runs below. Its starting end has to be None, because the loop looks at it before
  // the first call.
  GameVerdict verdict;
  for (int ply = 20; ply < 20 + AdjudicationWinPlies; ++ply) {
    // Checked before the call, so it sees the verdict of the ply before. The last call's verdict
    // is left for the checks after the loop, which shows that the run must be AdjudicationWinPlies
    // long and not one ply shorter.
    EXPECT_EQ(verdict.end, GameEnd::None) << ply;
    // The sign turns with the side to move so that both sides tell the same story: at ply 20 red
    // sees itself losing by the margin, at ply 21 black sees itself winning by it. A constant sign
    // would make the two sides contradict each other.
    verdict = Adjudicate(win, ply % 2 == 0 ? Red : Black, ply % 2 == 0 ? -AdjudicationWinScore : AdjudicationWinScore, ply);
  }
  EXPECT_EQ(verdict.end, GameEnd::AdjudicatedWin);
  EXPECT_EQ(verdict.result, GameResult::RedLost);

  // One score below the margin starts the run again.
  Adjudicator broken;
  for (int ply = 0; ply < 2 * AdjudicationWinPlies; ++ply) {
    // The dip falls on the very ply that would have completed the first run. Were
    // AdjudicationWinPlies 8, the dip would be at ply 7, the new run would cover plies 8 to 15,
    // and the win would come with the loop's last call at ply 15.
    const int score = ply == AdjudicationWinPlies - 1 ? AdjudicationWinScore - 1 : AdjudicationWinScore;
    verdict = Adjudicate(broken, ply % 2 == 0 ? Red : Black, ply % 2 == 0 ? score : -score, ply);
    if (ply < 2 * AdjudicationWinPlies - 2) {
      EXPECT_EQ(verdict.end, GameEnd::None) << ply;
    }
  }
  EXPECT_EQ(verdict.end, GameEnd::AdjudicatedWin);
  EXPECT_EQ(verdict.result, GameResult::RedWon);

  // A quiet score is a draw only late in the game.
  Adjudicator early, late;
  // Twice the plies a draw needs, but starting at ply 10, so only the age of the game can hold the
  // draw back. Red is passed throughout, which does not matter for a score of 0.
  for (int i = 0; i < 2 * AdjudicationDrawPlies; ++i)
    EXPECT_EQ(Adjudicate(early, Red, 0, 10 + i).end, GameEnd::None);
  // Starts on the first ply that counts and runs for exactly the plies needed. The score is 3 and
  // not 0: a draw wants a score near zero, not an exact one.
  for (int i = 0; i < AdjudicationDrawPlies; ++i) verdict = Adjudicate(late, Red, 3, AdjudicationDrawFromPly + i);
  EXPECT_EQ(verdict.end, GameEnd::AdjudicatedDraw);
}

TEST(SelfPlay, AGameIsLegalQuietAndLabelledWithItsResult) {
  InitTestTables();
  const auto engine = std::make_unique<Engine>();
  ASSERT_TRUE(AllocateHash(engine->table));
  SelfPlaySettings settings;
  settings.nodes = 300;
  SelfPlayGame game;
  PlaySelfPlayGame(*engine, settings, GameSeed(1, 0, 0), game);
  // Freed before the checks, because a failing ASSERT returns from the test at once and would skip
  // a call placed at the end. The game and its records are used below without the table.
  FreeHash(engine->table);
  ASSERT_NE(game.verdict.end, GameEnd::None);
  EXPECT_GT(game.plies, settings.randomPlies);
  EXPECT_LE(game.plies, SelfPlayPlyCap);
  ASSERT_FALSE(game.records.empty());
  for (const TrainingRecord& record : game.records) {
    DecodedRecord decoded;
    ASSERT_TRUE(DecodeRecord(record, decoded));
    EXPECT_EQ(decoded.result, game.verdict.result);
    // A record must hold an ordinary score; those of mate size, for either side, have no place in
    // the training data.
    EXPECT_LT(std::abs(decoded.score), MateThreshold);
    // The record's position as a FEN: rank 9 (row 3 of the board) first.
    char board[10][9];
    // Zero marks an empty point; the FEN loop below counts on it to tell gaps from pieces.
    std::memset(board, 0, sizeof board);
    for (int i = 0; i < decoded.pieceCount; ++i) {
      const RecordedPiece& piece = decoded.pieces[i];
      // Indexed by piece type, with 1 giving R and 7 giving P. The question mark stands at 0, so a
      // piece without a type would yield a letter that is no piece.
      const char letter = "?RCNKABP"[piece.type];
      // Squares lie on a board 16 wide with a border of 3. Square 51 is 3 * 16 + 3, which is row
      // 0, file 0; square 203 is 12 * 16 + 11, row 9, file 8. Adding 32 turns an ASCII capital
      // into the small letter used for black.
      board[piece.square / 16 - 3][piece.square % 16 - 3] = piece.side == Red ? letter : static_cast<char>(letter + 32);
    }
    std::string fen;
    for (int row = 0; row < 10; ++row) {
      int empty = 0;
      for (int file = 0; file < 9; ++file) {
        if (board[row][file] == 0) {
          ++empty;
          continue;
        }
        // Writes the gap before a piece as one digit; the same test after the loop writes a gap
        // that reaches the edge. A row with only a King on its middle file becomes 4K4.
        if (empty > 0) fen += std::to_string(empty);
        empty = 0;
        fen += board[row][file];
      }
      if (empty > 0) fen += std::to_string(empty);
      // Rows are parted by slashes, and the last is followed by the side to move instead.
      fen += row < 9 ? "/" : (decoded.sideToMove == Red ? " w" : " b");
    }
    Position pos;
    ASSERT_TRUE(LoadFen(pos, fen.c_str()));
    CheckInfo checks;
    FindCheckers(checks, pos);
    EXPECT_EQ(checks.count, 0u) << "a record of a side in check";
  }
}

class DatagenCommand : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's files. Tests
    // within one process share the name, so TearDown must empty it for the next.
    directory = std::filesystem::path(testing::TempDir()) / ("zelka_datagen_" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
  }
  void TearDown() override { std::filesystem::remove_all(directory); }

  std::string Path(const char* name) const { return (directory / name).string(); }
  static std::vector<TrainingRecord> Records(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // This does not stop the reading: a torn tail fails the test but the division below drops it.
    // A file that cannot be opened reads as no records, so callers check for emptiness themselves.
    EXPECT_EQ(bytes.size() % TrainingRecordBytes, 0u);
    std::vector<TrainingRecord> records(bytes.size() / TrainingRecordBytes);
    for (std::size_t i = 0; i < records.size(); ++i)
      std::copy_n(bytes.data() + i * TrainingRecordBytes, TrainingRecordBytes, records[i].begin());
    return records;
  }
  // Runs the tool in this process; its standard error goes to `errors`.
  int Run(Strings arguments) {
    arguments.insert(arguments.begin(), {"zelka", "datagen"});
    std::vector<char*> argv;
    // The pointers lead into the strings of the by-value parameter, so the insertion has to come
    // first: growing the vector later could move the strings and leave argv dangling.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = RunDatagenTool(static_cast<int>(argv.size()), argv.data());
    output = testing::internal::GetCapturedStdout();
    errors = testing::internal::GetCapturedStderr();
    return status;
  }

  std::filesystem::path directory;
  std::string output, errors;
};

TEST_F(DatagenCommand, TwoGamesWriteWholeQuietRecordsAndAResumedRunPlaysNewOnes) {
  const std::string file = Path("data.bin");
  // The same command is run twice. The second run finds the file in place and must add to it,
  // although the seed is unchanged.
  const Strings command = {file, "--games", "2", "--nodes", "300", "--threads", "2", "--seed", "7"};
  ASSERT_EQ(Run(command), 0) << errors;
  const std::vector<TrainingRecord> first = Records(file);
  ASSERT_FALSE(first.empty());
  EXPECT_NE(output.find("games 2 "), std::string::npos) << output;
  for (const TrainingRecord& record : first) {
    DecodedRecord decoded;
    ASSERT_TRUE(DecodeRecord(record, decoded));
    EXPECT_LT(std::abs(decoded.score), MateThreshold);
  }

  ASSERT_EQ(Run(command), 0) << errors;
  const std::vector<TrainingRecord> both = Records(file);
  ASSERT_GT(both.size(), first.size());
  // The old records must still be the opening part of the file, byte for byte. The size check
  // above guarantees that both is long enough for this comparison.
  EXPECT_TRUE(std::equal(first.begin(), first.end(), both.begin())) << "the first run's records were changed";
  const std::set<TrainingRecord> before(first.begin(), first.end());
  int repeated = 0;
  for (std::size_t i = first.size(); i < both.size(); ++i) repeated += before.count(both[i]) > 0 ? 1 : 0;
  // Up to two equal records are tolerated, as separate games may meet in a position; replayed
  // games would repeat far more.
  EXPECT_LT(repeated, 3) << "the resumed run played the first run's games again";
}

TEST_F(DatagenCommand, TheSameSeedOnAFreshFilePlaysTheSameGames) {
  // Each run gets its own file, because a run on an existing file plays new games. One thread
  // keeps the order of the records fixed, so whole files can be compared.
  const Strings a = {Path("a.bin"), "--games", "1", "--nodes", "200", "--threads", "1", "--seed", "3"};
  const Strings b = {Path("b.bin"), "--games", "1", "--nodes", "200", "--threads", "1", "--seed", "3"};
  const Strings c = {Path("c.bin"), "--games", "1", "--nodes", "200", "--threads", "1", "--seed", "4"};
  ASSERT_EQ(Run(a), 0) << errors;
  ASSERT_EQ(Run(b), 0) << errors;
  ASSERT_EQ(Run(c), 0) << errors;
  EXPECT_EQ(Records(Path("a.bin")), Records(Path("b.bin")));
  EXPECT_NE(Records(Path("a.bin")), Records(Path("c.bin")));
}

TEST_F(DatagenCommand, APositionGoalCountsWhatTheFileHoldsAlready) {
  const std::string file = Path("goal.bin");
  const Strings command = {file, "--positions", "1", "--nodes", "200", "--threads", "1"};
  ASSERT_EQ(Run(command), 0) << errors;
  const std::vector<TrainingRecord> first = Records(file);
  ASSERT_FALSE(first.empty());
  // The goal is met: the same command plays nothing more.
  ASSERT_EQ(Run(command), 0) << errors;
  EXPECT_NE(output.find("already"), std::string::npos) << output;
  // The file must be unchanged, not merely no shorter.
  EXPECT_EQ(Records(file), first);
}

TEST_F(DatagenCommand, BadArgumentsAndFilesAreRefused) {
  const std::string file = Path("data.bin");
  // Each row breaks one rule: a missing file or value, a number out of range or malformed, a node
  // limit together with a depth, an unknown option, a second file.
  const Strings refusals[] = {
      {},
      {file, "--nodes", "0"},
      {file, "--nodes", "-5"},
      {file, "--nodes"},
      {file, "--depth", "x"},
      {file, "--depth", "64"},
      {file, "--nodes", "500", "--depth", "4"},
      {file, "--threads", "0"},
      {file, "--random-plies", "41"},
      {file, "--games", "0"},
      {file, "--seed", "1x"},
      {file, "--fast"},
      {file, "other.bin"},
  };
  for (const Strings& arguments : refusals) {
    std::string shown;
    for (const std::string& argument : arguments) shown += argument + " ";
    EXPECT_EQ(Run(arguments), 2) << shown;
    EXPECT_NE(errors.find("usage: zelka datagen"), std::string::npos) << shown;
  }
  // Arguments are judged before the output is opened, so none of the refused runs may leave a file
  // behind.
  EXPECT_FALSE(std::filesystem::exists(file));

  // A file that is no whole number of records, and a directory.
  std::ofstream(Path("cut.bin"), std::ios::binary) << std::string(TrainingRecordBytes + 1, '\0');
  // Trouble with the file gives status 1, where bad arguments give 2. The cut file must also keep
  // its size: it is neither trimmed nor appended to.
  EXPECT_EQ(Run({Path("cut.bin"), "--games", "1"}), 1);
  EXPECT_NE(errors.find("not a whole number"), std::string::npos) << errors;
  EXPECT_EQ(std::filesystem::file_size(Path("cut.bin")), static_cast<std::uintmax_t>(TrainingRecordBytes + 1));
  EXPECT_EQ(Run({directory.string(), "--games", "1"}), 1);
}

}  // namespace
