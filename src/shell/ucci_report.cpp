/*
 * Turns each report of the search into UCCI text, with the report's kind deciding which fields are
 * read. Wording shared with other protocols comes from the writers in report_lines, and the rest
 * is formatted here. The Ucci record names the function as its reporter, and start-up and
 * RunProtocol install it in the engine's manager. Nothing is kept between calls, so the order of
 * the output is the order of the reports.
 */
#include "shell/ucci_report.h"

#include <algorithm>
#include <cstdio>

#include "board/position.h"
#include "platform/output.h"
#include "shell/report_lines.h"

void UcciReport(const Report& report) {
  char move[5];
  switch (report.kind) {
    case ReportKind::IterationStart:
      WriteLine("info depth %d", report.depth);
      return;
    case ReportKind::PrincipalVariation: {
      char variation[PvTextCapacity];
      PvText(report.variation, variation);
      // One of several lines says its rank right after the depth. The
      // deepest ply is never shallower than the depth itself.
      char rank[24] = "";
      // A rank of 0 leaves the text empty and the line without the word; rank 2 gives "info depth
      // 8 multipv 2 seldepth ...".
      if (report.multipv > 0) std::snprintf(rank, sizeof rank, " multipv %d", report.multipv);
      // The score stays in the engine's own units, where the UCI reporter converts it to
      // centipawns or mate distance.
      WriteLine("info depth %d%s seldepth %d score %d time %.0f nodes %lld pv %s", report.depth, rank,
                std::max(report.seldepth, report.depth), report.score, report.time * 1000, static_cast<long long>(report.nodes), variation);
      return;
    }
    case ReportKind::CurrentMove:
      WriteCurrentMove(report);
      return;
    case ReportKind::IterationEnd:
      // Unlike the variation's line, this one prints seldepth as reported, not raised to the
      // depth.
      WriteLine("info seldepth %d time %.0f nodes %lld nps %.0f", report.seldepth, report.time * 1000,
                static_cast<long long>(report.nodes), report.nps);
      return;
    case ReportKind::NextIteration:
      WriteLine("");
      return;
    case ReportKind::Progress:
    case ReportKind::FinalStatistics:
      WriteStatistics(report, true);
      return;
    case ReportKind::Notice:
      WriteNoticeReport(report, UcciNotices);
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
      // Depth 0 marks a move that comes from the book, not from an iteration.
      WriteLine("info depth 0 score %d pv %s", report.score, move);
      return;
    case ReportKind::BestMove:
      WriteBestMove(report);
      return;
    case ReportKind::NoLegalMove:
      // Stands in place of the "bestmove" line, so a "go" that ends this way is still answered.
      WriteLine("nobestmove for no legal move");
      return;
    case ReportKind::NoBestMove:
      WriteLine("nobestmove");
      return;
  }
}
