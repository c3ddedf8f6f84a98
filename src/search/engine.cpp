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

void ReportStatistics(const Worker& worker, ReportKind kind) {
  Report report = MakeReport(kind);
  report.time = worker.elapsed;
  report.nodes = worker.nodes;
  report.nps = worker.nps;
  report.cpuLoad = worker.cpuLoad;
  worker.engine->report(report);
}
