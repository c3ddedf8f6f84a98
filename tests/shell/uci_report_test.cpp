// The UCI reporter: scores in hundredths of a Pawn and mates in moves, the
// rate of every line from its own nodes and time, a book weight never shown
// as a score, notices as "info string", and the answers that say no move
// comes.

#include "shell/uci_report.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "board/position.h"
#include "platform/output.h"

namespace {

TEST(UciScore, HundredthsOfAPawnAndMatesInMoves) {
  const struct {
    int score;
    const char* text;
  } cases[] = {
      {0, "cp 0"},         {9, "cp 100"},       {-9, "cp -100"},     {4, "cp 44"},
      {5, "cp 56"},        {-5, "cp -56"},      {88, "cp 978"},      {2743, "cp 30478"},
      {2999, "mate 1"},    {2997, "mate 2"},    {2744, "mate 128"},  {-2998, "mate -1"},
      {-2996, "mate -2"},  {-2744, "mate -128"},
  };
  for (const auto& c : cases) {
    char text[UciScoreCapacity];
    UciScore(c.score, text);
    EXPECT_STREQ(text, c.text) << c.score;
  }
}

class UciReporter : public testing::Test {
 protected:
  void SetUp() override {
    output = std::tmpfile();
    SetOutputStream(output);
  }
  void TearDown() override {
    SetOutputStream(stdout);
    std::fclose(output);
  }
  std::vector<std::string> Printed() {
    std::vector<std::string> lines(1);
    std::rewind(output);
    for (int c; (c = std::fgetc(output)) != EOF;)
      if (c == '\n')
        lines.emplace_back();
      else
        lines.back() += static_cast<char>(c);
    lines.pop_back();
    return lines;
  }
  std::FILE* output = nullptr;
};

TEST_F(UciReporter, PrintsEachReportInUciForm) {
  const Move variation[] = {TextToMove("h2e2"), TextToMove("h9g7"), NoMove};
  Report line = MakeReport(ReportKind::PrincipalVariation);
  line.depth = 5;
  line.seldepth = 9;
  line.score = -18;
  line.nodes = 12345;
  line.nps = 250000;
  line.hashfull = 12;
  line.time = 0.0494;
  line.variation = variation;
  Report book = line;
  book.depth = 0;
  book.score = 900;  // a book weight, not a score
  book.variation = variation + 1;
  Report candidate = MakeReport(ReportKind::BookCandidate);
  candidate.move = variation[0];
  candidate.score = 2720;
  Report notice = MakeReport(ReportKind::Notice);
  notice.notice = Notice::StopForDepthLimit;
  Report missed = MakeReport(ReportKind::Notice);
  missed.notice = Notice::BookMissed;
  missed.text = "book.dat";
  Report best = MakeReport(ReportKind::BestMove);
  best.move = variation[0];
  best.ponder = variation[1];
  Report alone = MakeReport(ReportKind::BestMove);
  alone.move = variation[0];
  Report staticScore = MakeReport(ReportKind::StaticScore);
  staticScore.score = 27;

  for (const Report& report : {MakeReport(ReportKind::IterationStart), line, MakeReport(ReportKind::IterationEnd),
                               MakeReport(ReportKind::NextIteration), MakeReport(ReportKind::EasySearchTime),
                               MakeReport(ReportKind::BookSearch), candidate, book, notice, missed, best, alone,
                               staticScore, MakeReport(ReportKind::NoBestMove), MakeReport(ReportKind::NoLegalMove)})
    UciReport(report);
  EXPECT_EQ(Printed(), (std::vector<std::string>{
                           // 12345 nodes in 49 ms, whatever rate the search gave.
                           "info depth 5 seldepth 9 score cp -200 nodes 12345 nps 251939 hashfull 12 time 49 pv h2e2 h9g7",
                           "info string book move h2e2 weight 2720",
                           // An answer without a search scores as level, its weight aside.
                           "info depth 0 score cp 0 time 49 nodes 12345 pv h9g7",
                           "info string stop for depth limit",
                           "info string no move for this position in the book book.dat",
                           "bestmove h2e2 ponder h9g7",
                           "bestmove h2e2",
                           "info depth 0 score cp 300",
                           "bestmove (none)",
                           "info depth 0 score mate 0",
                           "bestmove (none)",
                       }));
}

// The rate is nodes per millisecond shown, from the first line on (the
// search's own rate is 0 for its first second), and the deepest ply is never
// shallower than the depth.
TEST_F(UciReporter, RateFromTheFirstLineAndSeldepthAtLeastTheDepth) {
  const Move variation[] = {TextToMove("h2e2"), NoMove};
  const struct {
    ReportKind kind;
    int depth, seldepth;
    std::uint64_t nodes;
    double time;
    const char* printed;
  } cases[] = {
      {ReportKind::PrincipalVariation, 14, 11, 1625967, 0.077,
       "info depth 14 seldepth 14 score cp 0 nodes 1625967 nps 21116455 hashfull 0 time 77 pv h2e2"},
      {ReportKind::PrincipalVariation, 1, 3, 40, 0.0002,  // under a millisecond counts as one
       "info depth 1 seldepth 3 score cp 0 nodes 40 nps 40000 hashfull 0 time 0 pv h2e2"},
      {ReportKind::Progress, 0, 0, 1625967, 0.077, "info time 77 nodes 1625967 nps 21116455"},
      {ReportKind::FinalStatistics, 0, 0, 0, 0.0, "info time 0 nodes 0 nps 0"},
      {ReportKind::FinalStatistics, 0, 0, 3000000, 2.5, "info time 2500 nodes 3000000 nps 1200000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.printed);
    Report report = MakeReport(c.kind);
    report.depth = c.depth;
    report.seldepth = c.seldepth;
    report.nodes = c.nodes;
    report.time = c.time;
    report.nps = 0;
    report.variation = variation;
    UciReport(report);
    const std::vector<std::string> lines = Printed();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), c.printed);
  }
}

}  // namespace
