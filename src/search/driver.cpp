// The search driver: the early answers and iterative deepening.

#include "search/driver.h"

#include <algorithm>
#include <csetjmp>

#include "board/score.h"
#include "eval/evaluation.h"
#include "movegen/legality.h"
#include "search/alphabeta.h"
#include "search/book_answer.h"
#include "search/held_answer.h"
#include "search/helpers.h"
#include "search/manager.h"
#include "search/multipv.h"
#include "search/ordering.h"
#include "search/root.h"
#include "search/status.h"
#include "search/report.h"
#include "search/stop_rules.h"
#include "timing/time_manager.h"

namespace {

void DeepenIterations(SearchManager& manager, Worker& worker) {
  Engine& engine = *manager.engine;
  for (int depth = 1; depth <= MaxIterationDepth; ++depth) {
    Report start = MakeReport(ReportKind::IterationStart);
    start.depth = depth;
    manager.report(start);
    OnIterationStart(manager.time);
    EnterStage(manager.status, SearchStage::Iterations);
    // Several lines while the option asks for them and the moves allow.
    const int lineCount = std::min(worker.switches.multiPv, worker.rootMoves.count);
    if (lineCount > 1)
      MultiPvRootSearch(manager, worker, depth, lineCount);
    else
      RootSearch(manager, worker, depth);

    UpdateSearchStats(manager);
    Report end = MakeReport(ReportKind::IterationEnd);
    end.seldepth = worker.seldepth;
    end.time = manager.time.elapsed;
    end.nodes = SearchNodes(engine);
    end.nps = manager.nps;
    manager.report(end);
    OnIterationEnd(manager.time, worker.bestScore, worker.switches.usebad && depth > 1);

    ApplyIterationStopRules(manager, worker, depth);
    if (MustStop(manager.status)) return;
    manager.report(MakeReport(ReportKind::NextIteration));
  }
}

}  // namespace

void PrepareWorker(Worker& worker, const Position& gamePosition) {
  CopyPosition(worker.position, gamePosition);
  PrepareWorkerTables(worker);
}

void PrepareWorkerTables(Worker& worker) {
  ClearOrderingTables(worker.ordering);
  PrepareRoot(worker);
  // The classic evaluation serves the easy-move test of either style.
  StartSearchEvaluation(worker.eval, worker.position);
  if (worker.style == SearchStyle::Strong) StartSearchEvaluation(worker.network, worker.position);
}

void PrepareSearch(Engine& engine, const SearchLimits& limits) {
  // One reset for every answer, from the book's to a full search: no
  // figure of the last search is left, in the manager or in any worker.
  SearchManager& manager = engine.manager;
  manager.limits = limits;
  BeginSearch(manager.status, limits.mode);
  // The clock runs from the start, so that the answers without a search
  // report their own time and the book lookup counts as thinking time.
  StartTimeManager(manager.time, limits, limits.style == SearchStyle::Strong);
  manager.nps = 0.0;
  manager.cpuLoad = 0.0;
  manager.lastProgressTime = 0.0;
  manager.currentMove = NoMove;
  manager.currentMoveIndex = 0;
  engine.helpers.nodes.store(0, std::memory_order_relaxed);
  const int threads = static_cast<int>(engine.workers.size());
  for (Worker& worker : engine.workers) {
    ResetWorker(worker, CheckInterval(limits, threads, worker.index == 0));
    worker.style = limits.style;
  }
}

void RunSearch(Engine& engine) {
  SearchManager& manager = engine.manager;
  Worker& worker = MainWorker(engine);
  const SearchOutcome outcome = IterativeDeepening(engine);
  // The answer is the main worker's, and it comes once every helper has stopped.
  StopHelpers(engine);
  if (outcome == SearchOutcome::BestMove) AdoptDeepestResult(engine);
  HoldAnswer(engine);
  ReportFinalLines(manager, worker, outcome);
  EndSearch(manager.status);
}

SearchOutcome IterativeDeepening(Engine& engine) {
  SearchManager& manager = engine.manager;
  SearchLimits& limits = manager.limits;
  Worker& worker = MainWorker(engine);
  ReadSwitches(worker, engine.switches);

  // Step 1. Book: a move from the opening book ends the search before it
  // starts. Analysis wants the engine's own lines, not the book's.
  if (worker.switches.openbook && limits.mode != SearchMode::Analysing && AnswerFromBook(engine))
    return SearchOutcome::BestMove;

  // Step 2. Depth 0 asks only for the static evaluation.
  if (limits.depthLimited && limits.depthLimit < 1) {
    Report score = MakeReport(ReportKind::StaticScore);
    score.score = EvaluateGamePosition(engine, limits.style);
    manager.report(score);
    return SearchOutcome::StaticScore;
  }

  // Step 3. No legal move (none that "banmoves" and "searchmoves" left):
  // nothing to report.
  MoveList& rootMoves = worker.rootMoves;
  GenerateRootMoves(rootMoves, engine.gamePosition);
  FilterMoves(
      rootMoves, engine.gamePosition, [&](Move move, const Position&) { return IsExcluded(engine, move); }, false);
  if (rootMoves.count == 0) return SearchOutcome::NoLegalMove;

  // Step 4. A drawn position needs no search.
  if (IsDrawn(engine.gamePosition)) {
    AnswerWithoutSearch(engine, rootMoves.moves[rootMoves.count - 1], DrawScore);
    ReportNotice(manager, Notice::StopForDraw);
    return SearchOutcome::BestMove;
  }

  // Step 5. A single legal move is searched only to the minimum depth; not
  // when the search began pondering, also once "ponderhit" has come.
  if (rootMoves.count == 1 && worker.switches.checksearch && limits.mode != SearchMode::Pondering) {
    limits.depthLimited = true;
    limits.depthLimit = worker.switches.searchdepthmin;
    ReleaseStops(manager.status);
  }

  // Steps 6 to 9. Prepare, try for an easy move, then deepen. The easy-move
  // test obeys the clock and "stop" like the iterations: it has a resume
  // point of its own, and when it is cut short the iterations start at once.
  // Then AbandonSearch comes back here. Nothing below keeps a local value
  // across the jump, so none can be clobbered.
  PrepareWorker(worker, engine.gamePosition);
  StartHelpers(engine);
  EasyMoveTest(manager, worker);
  if (setjmp(worker.iterationsResume) != 0) return SearchOutcome::BestMove;
  DeepenIterations(manager, worker);
  return SearchOutcome::BestMove;
}

int EvaluateGamePosition(Engine& engine, SearchStyle style) {
  if (style == SearchStyle::Strong) return EvaluateAfresh(*engine.network, engine.gamePosition);
  // A state of its own: "score" may come during a search, which the flags
  // the evaluation writes must not reach. It reads the flags the search
  // last started with, as the evaluation of the game position always has,
  // with the switch as it stands now.
  ClassicEvaluation state = MainWorker(engine).eval;
  state.useEndgame = engine.switches.useendgame;
  TakePosition(state, engine.gamePosition);
  return Evaluate(engine.gamePosition, state);
}
