/*
 * Decides whether a search must wait for a command, and turns the manager's clock and node figures
 * into reports. UpdateSearchStats stores the time, rate and load that ReportStatistics later
 * sends, so it must run first for them to be current.
 */
#include "search/manager.h"

#include "search/engine.h"

namespace {

constexpr double StatsWarmUp = 1.0;  // seconds before nodes per second is computed

}  // namespace

void IgnoreInput(Engine&) {}

bool IsAnswerHeld(const SearchManager& manager) {
  const SearchMode mode = manager.limits.mode;
  return mode == SearchMode::Analysing || (mode == SearchMode::Pondering && !manager.status.ponderHit);
}

bool WaitsForStop(const SearchManager& manager) {
  const SearchLimits& limits = manager.limits;
  return IsAnswerHeld(manager) || (!limits.timeLimited && !limits.depthLimited && !limits.nodeLimited);
}

void OnNewBestMove(SearchManager& manager) {
  ForgetEasyMove(manager.time);
  CancelDecidedStop(manager.status);
}

void UpdateSearchStats(SearchManager& manager) {
  TimeManager& time = manager.time;
  ReadClock(time);
  const Engine& engine = *manager.engine;
  // Under one second the rate stays 0, which also rules out a division by zero; 3,000,000 nodes in
  // 2 seconds give 1,500,000.
  manager.nps = time.elapsed >= StatsWarmUp ? double(SearchNodes(engine)) / time.elapsed : 0.0;
  manager.cpuLoad = ProcessorLoad(time.stopwatch, static_cast<int>(engine.workers.size()));
}

void ReportNotice(const SearchManager& manager, Notice notice, const char* text) {
  Report report = MakeReport(ReportKind::Notice);
  report.notice = notice;
  report.text = text;
  manager.report(report);
}

void ReportStatistics(const SearchManager& manager, ReportKind kind) {
  Report report = MakeReport(kind);
  report.time = manager.time.elapsed;
  // Counted afresh, so it can be ahead of the count behind the stored rate.
  report.nodes = SearchNodes(*manager.engine);
  report.nps = manager.nps;
  report.cpuLoad = manager.cpuLoad;
  manager.report(report);
}
