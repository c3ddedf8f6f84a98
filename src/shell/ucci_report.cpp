#include "shell/ucci_report.h"

#include <cstdio>

#include "board/position.h"
#include "platform/output.h"

namespace {

// The lines of the notices, by Notice. Those that are no UCCI message
// ("stop for ...", "find ...") are plain lines, as front ends know them.
constexpr const char* NoticeLines[] = {
    "stop for depth limit",                                  // StopForDepthLimit
    "stop for node limit",                                   // StopForNodeLimit
    "stop for time limit 1",                                 // StopForTimeLimit1
    "stop for time limit 2",                                 // StopForTimeLimit2
    "stop for get mate move",                                // StopForMate
    "stop for only one not mated move",                      // StopForOnlyOneNotMatedMove
    "find only one note mated move and pruning other move",  // OnlyOneNotMatedMoveKept
    "find easy",                                             // EasyMove
    "find early",                                            // EarlyStop
    "find bad",                                              // ScoreDropped
    "stop for draw",                                         // StopForDraw
    "don't open book",                                       // BookClosed
    nullptr,                                                 // BookOpenFailed: with the file name
    nullptr,                                                 // BookMissed: with the file name
    "start helper thread fail, searching on fewer threads",  // HelperThreadsNotStarted
};
static_assert(sizeof NoticeLines / sizeof NoticeLines[0] == static_cast<int>(Notice::HelperThreadsNotStarted) + 1);

void PrintNotice(const Report& report) {
  switch (report.notice) {
    case Notice::BookOpenFailed:
      WriteLine("open book %s fail", report.text);
      return;
    case Notice::BookMissed:
      WriteLine("info load move from book %s fail", report.text);
      return;
    default:
      WriteLine("%s", NoticeLine(report.notice));
  }
}

void PrintStatistics(const Report& report) {
  WriteLine("info time %.0f nodes %lld nps %.0f cpuload %.0f", report.time * 1000,
            static_cast<long long>(report.nodes), report.nps, report.cpuLoad * 1000);
}

}  // namespace

void UcciReport(const Report& report) {
  char move[5];
  switch (report.kind) {
    case ReportKind::IterationStart:
      WriteLine("info depth %d", report.depth);
      return;
    case ReportKind::PrincipalVariation: {
      char variation[PvTextCapacity];
      PvText(report.variation, variation);
      // One of several lines says its rank right after the depth.
      char rank[24] = "";
      if (report.multipv > 0) std::snprintf(rank, sizeof rank, " multipv %d", report.multipv);
      WriteLine("info depth %d%s seldepth %d score %d time %.0f nodes %lld pv %s", report.depth, rank,
                report.seldepth, report.score, report.time * 1000, static_cast<long long>(report.nodes), variation);
      return;
    }
    case ReportKind::CurrentMove:
      MoveToText(report.move, move);
      WriteLine("info currmove %s currmovenumber %d", move, report.moveNumber);
      return;
    case ReportKind::IterationEnd:
      WriteLine("info seldepth %d time %.0f nodes %lld nps %.0f", report.seldepth, report.time * 1000,
                static_cast<long long>(report.nodes), report.nps);
      return;
    case ReportKind::NextIteration:
      WriteLine("");
      return;
    case ReportKind::Progress:
    case ReportKind::FinalStatistics:
      PrintStatistics(report);
      return;
    case ReportKind::Notice:
      PrintNotice(report);
      return;
    case ReportKind::EasySearchTime:
      WriteLine("easy search time is %d", report.milliseconds);
      return;
    case ReportKind::StaticScore:
      WriteLine("info score %d", report.score);
      return;
    case ReportKind::BookSearch:
      WriteLine("info searching openbook...");
      WriteLine("info depth 0");
      return;
    case ReportKind::BookCandidate:
      MoveToText(report.move, move);
      WriteLine("info depth 0 score %d pv %s", report.score, move);
      return;
    case ReportKind::BestMove:
      PrintBestMoveLine(report);
      return;
    case ReportKind::NoLegalMove:
      WriteLine("nobestmove for no legal move");
      return;
    case ReportKind::NoBestMove:
      WriteLine("nobestmove");
      return;
  }
}

void PrintBestMoveLine(const Report& report) {
  char move[5];
  MoveToText(report.move, move);
  if (report.ponder == NoMove) {
    WriteLine("bestmove %s", move);
    return;
  }
  char ponder[5];
  MoveToText(report.ponder, ponder);
  WriteLine("bestmove %s ponder %s", move, ponder);
}

const char* NoticeLine(Notice notice) { return NoticeLines[static_cast<int>(notice)]; }

void PvText(const Move* variation, char text[PvTextCapacity]) {
  char* end = text;
  for (const Move* move = variation; *move != NoMove; ++move) {
    if (end != text) *end++ = ' ';
    MoveToText(*move, end);
    end += 4;
  }
  *end = '\0';
}
