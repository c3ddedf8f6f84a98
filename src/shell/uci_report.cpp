// The UCI reporter. Front ends read scores in hundredths of a Pawn and mates
// in moves, and the rate from the first line on; every notice of the engine
// is an "info string".

#include "shell/uci_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "board/position.h"
#include "board/score.h"
#include "platform/output.h"
#include "shell/report_lines.h"

namespace {

// A Pawn in the engine's score units.
constexpr int PawnValue = 9;

// The milliseconds a line shows, rounded as "%.0f" rounds them.
double Milliseconds(const Report& report) { return std::nearbyint(report.time * 1000); }

// Nodes per second over the milliseconds the line shows, at least 1: UCI
// front ends show the rate of every line, the first second's too.
double Rate(const Report& report) {
  return std::round(static_cast<double>(report.nodes) * 1000 / std::max(1.0, Milliseconds(report)));
}

void PrintPrincipalVariation(const Report& report) {
  char variation[PvTextCapacity];
  PvText(report.variation, variation);
  // Depth 0 is an answer without a search: the one move of a drawn
  // position, or a book move. Front ends keep the score of a move's last
  // line, so each shows one: a draw is 0, and a book move is taken as level,
  // since the number the book gives is a weight (its "info string" line),
  // not a value.
  if (report.depth == 0) {
    WriteLine("info depth 0 score cp 0 time %.0f nodes %lld pv %s", Milliseconds(report),
              static_cast<long long>(report.nodes), variation);
    return;
  }
  char score[UciScoreCapacity];
  UciScore(report.score, score);
  // One of several lines says its rank, where UCI front ends look for it.
  char rank[24] = "";
  if (report.multipv > 0) std::snprintf(rank, sizeof rank, " multipv %d", report.multipv);
  // The deepest ply is never shallower than the depth itself.
  WriteLine("info depth %d seldepth %d%s score %s nodes %lld nps %.0f hashfull %d time %.0f pv %s", report.depth,
            std::max(report.seldepth, report.depth), rank, score, static_cast<long long>(report.nodes), Rate(report),
            report.hashfull, Milliseconds(report), variation);
}

}  // namespace

void UciScore(int score, char text[UciScoreCapacity]) {
  if (score >= MateThreshold || score <= -MateThreshold) {
    const int moves = (MateValue - std::abs(score) + 1) / 2;
    std::snprintf(text, UciScoreCapacity, "mate %d", score > 0 ? moves : -moves);
  } else {
    std::snprintf(text, UciScoreCapacity, "cp %ld", std::lround(score * 100.0 / PawnValue));
  }
}

void UciReport(const Report& report) {
  char move[5];
  switch (report.kind) {
    case ReportKind::PrincipalVariation:
      PrintPrincipalVariation(report);
      return;
    case ReportKind::CurrentMove:
      WriteCurrentMove(report);
      return;
    case ReportKind::Progress:
    case ReportKind::FinalStatistics: {
      Report statistics = report;
      statistics.nps = Rate(report);
      WriteStatistics(statistics, false);
      return;
    }
    case ReportKind::Notice:
      WriteNoticeReport(report, UciNotices);
      return;
    case ReportKind::StaticScore: {
      char score[UciScoreCapacity];
      UciScore(report.score, score);
      WriteLine("info depth 0 score %s", score);
      return;
    }
    case ReportKind::BookCandidate:
      MoveToText(report.move, move);
      WriteLine("info string book move %s weight %d", move, report.score);
      return;
    case ReportKind::BestMove:
      WriteBestMove(report);
      return;
    case ReportKind::NoLegalMove:
      // Mated or stalemated: both lose in Xiangqi.
      WriteLine("info depth 0 score mate 0");
      WriteLine("bestmove (none)");
      return;
    case ReportKind::NoBestMove:
      WriteLine("bestmove (none)");
      return;
    case ReportKind::IterationStart:
    case ReportKind::IterationEnd:
    case ReportKind::NextIteration:
    case ReportKind::EasySearchTime:
    case ReportKind::BookSearch:
      // UCCI's own lines; a UCI front end has no use for them.
      return;
  }
}
