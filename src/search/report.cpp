/*
 * Builds blank reports and discards unwanted ones.
 */
#include "search/report.h"

void IgnoreReport(const Report&) {}

Report MakeReport(ReportKind kind) {
  // The braces zero every field, so notice reads StopForDepthLimit until set.
  Report report{};
  report.kind = kind;
  report.move = NoMove;
  report.ponder = NoMove;
  return report;
}
