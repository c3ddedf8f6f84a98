#include "search/engine.h"

void IgnoreInput(Engine&) {}

void ReadSwitches(Worker& worker) {
  worker.switches = worker.engine->switches;
  worker.eval.useEndgame = worker.switches.useendgame;
}

void ReportNotice(const Engine& engine, Notice notice, const char* text) {
  Report report = MakeReport(ReportKind::Notice);
  report.notice = notice;
  report.text = text;
  engine.report(report);
}

std::uint64_t SearchNodes(const Engine& engine) {
  std::uint64_t nodes = MainWorker(engine).nodes;
  for (std::size_t i = 1; i < engine.workers.size(); ++i)
    nodes += engine.workers[i].publishedNodes.load(std::memory_order_relaxed);
  return nodes;
}

void ReportStatistics(const Worker& worker, ReportKind kind) {
  Report report = MakeReport(kind);
  report.time = worker.elapsed;
  report.nodes = SearchNodes(*worker.engine);
  report.nps = worker.nps;
  report.cpuLoad = worker.cpuLoad;
  worker.engine->report(report);
}
