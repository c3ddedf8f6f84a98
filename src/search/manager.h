#pragma once

// The search manager: what of a search the main thread alone has. The
// limits and the status, the time manager, the hooks of the shell, the
// figures the reports carry, the root lines of a search for several best
// moves and the easy-move test's root and resume point. The engine holds
// one; its main worker reaches it, a helper's worker has no path to it.

#include <csetjmp>
#include <vector>

#include "board/position.h"
#include "search/limits.h"
#include "search/multipv.h"
#include "search/report.h"
#include "search/status.h"
#include "timing/time_manager.h"

struct Engine;

// Reads the commands that wait while the search runs; the shell installs it.
using InputPoll = void (*)(Engine& engine);
// The poll of a search that reads no input (the developer tools).
void IgnoreInput(Engine& engine);

struct SearchManager {
  Engine* engine = nullptr;            // whose search this is: the poll and the node count need it
  SearchLimits limits{};               // of the running search, or of the last one
  SearchStatus status;
  TimeManager time{};
  InputPoll pollInput = IgnoreInput;   // at every periodic check and while an answer is held
  Reporter report = IgnoreReport;      // every line of the search

  double nps = 0.0;                    // nodes per second of the whole search
  double cpuLoad = 0.0;                // 0..1: the share of its threads' processors the search used
  double lastProgressTime = 0.0;       // elapsed time of the last progress line
  Move currentMove = NoMove;           // the root move the main worker searches, for its report
  int currentMoveIndex = 0;
  // The best lines of an iteration of a search for several, best first.
  std::vector<RootLine> rootLines;
  // The root as the search took it: the easy-move test, which may be
  // abandoned in the middle of a line, leaves the main worker's position
  // behind, and the iterations start again from this.
  Position rootPosition;
  std::jmp_buf easyMoveResume;         // where AbandonSearch leaves the easy-move test for
};

// Whether the answer waits for "ponderhit" or "stop": an analysis always,
// a search that began pondering until "ponderhit".
bool IsAnswerHeld(const SearchManager& manager);
// Whether the search ends only on "stop": its answer is held, or it has no
// limit at all (a "go ponder" without one, once "ponderhit" has come). The
// end of the input stops such a search; any other finishes.
bool WaitsForStop(const SearchManager& manager);
// A new best root move is coming: what was decided about the old one no
// longer holds.
void OnNewBestMove(SearchManager& manager);
// Refreshes the elapsed time, the rate and the load from the clock and the
// node count of the whole search.
void UpdateSearchStats(SearchManager& manager);
// The report of a notice, with the text it names (a file name) or none.
void ReportNotice(const SearchManager& manager, Notice notice, const char* text = nullptr);
// The report of the search's figures: elapsed time, nodes, rate and load
// (the progress line, the final statistics).
void ReportStatistics(const SearchManager& manager, ReportKind kind);
