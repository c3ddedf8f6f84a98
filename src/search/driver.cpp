// The search driver: the early answers and iterative deepening.

#include "search/driver.h"

#include <algorithm>
#include <csetjmp>

#include "board/score.h"
#include "eval/evaluation.h"
#include "movegen/legality.h"
#include "search/report.h"
#include "search/alphabeta.h"
#include "search/book_answer.h"
#include "search/held_answer.h"
#include "search/multipv.h"
#include "search/ordering.h"
#include "search/root.h"
#include "search/status.h"
#include "search/stop_rules.h"

namespace {

void DeepenIterations(Worker& worker) {
  Engine& engine = *worker.engine;
  SearchStatus& status = engine.status;
  for (int depth = 1; depth <= MaxIterationDepth; ++depth) {
    Report start = MakeReport(ReportKind::IterationStart);
    start.depth = depth;
    engine.report(start);
    OnIterationStart(status);
    // Several lines while the option asks for them and the moves allow.
    const int lineCount = std::min(worker.switches.multiPv, worker.rootMoves.count);
    if (lineCount > 1)
      MultiPvRootSearch(worker, depth, lineCount);
    else
      RootSearch(worker, -MateValue, MateValue, depth);

    UpdateSearchStats(worker);
    Report end = MakeReport(ReportKind::IterationEnd);
    end.seldepth = worker.seldepth;
    end.time = worker.elapsed;
    end.nodes = SearchNodes(engine);
    end.nps = worker.nps;
    engine.report(end);
    if (worker.switches.usebad && depth > 1) OnIterationScoreKept(status);
    worker.previousScore = worker.bestScore;

    ApplyIterationStopRules(worker, depth);
    if (MustStop(status)) return;
    engine.report(MakeReport(ReportKind::NextIteration));
  }
}

}  // namespace

void PrepareWorker(Worker& worker) {
  CopyPosition(worker.position, worker.engine->gamePosition);
  ClearOrderingTables(worker.ordering);
  PrepareRoot(worker);
  StartSearchEvaluation(worker.eval, worker.position);
}

void PrepareSearch(Engine& engine, const SearchLimits& limits) {
  engine.limits = limits;
  BeginSearch(engine.status, limits.mode);

  Worker& worker = MainWorker(engine);
  worker.engine = &engine;
  worker.table = engine.table;
  worker.nodeCountdown = SearchPollInterval;
  worker.pollInterval = SearchPollInterval;
  worker.lastProgressTime = 0.0;
  worker.bestMove = NoMove;
  worker.bestScore = 0;
  worker.principalVariation[0] = NoMove;
  worker.currentMove = NoMove;
  worker.currentMoveIndex = 0;
  worker.previousScore = 0;
  worker.seldepth = 0;
  worker.nodes = 0;
  worker.elapsed = 0.0;
  worker.nps = 0.0;
  worker.cpuLoad = 0.0;
}

void RunSearch(Engine& engine) {
  Worker& worker = MainWorker(engine);
  const SearchOutcome outcome = IterativeDeepening(worker);
  // The answer is the main worker's, and it comes once every helper has stopped.
  StopHelpers(engine);
  HoldAnswer(engine);
  PrintFinalLines(worker, outcome);
  EndSearch(engine.status);
}

SearchOutcome IterativeDeepening(Worker& worker) {
  Engine& engine = *worker.engine;
  SearchLimits& limits = engine.limits;
  ReadSwitches(worker);

  // The clock runs from the start, so that the answers without a search
  // report their own time and the book lookup counts as thinking time.
  ResetStopwatch(worker.stopwatch);
  StartStopwatch(worker.stopwatch);

  // Step 1. Book: a move from the opening book ends the search before it
  // starts. Analysis wants the engine's own lines, not the book's.
  if (worker.switches.openbook && limits.mode != SearchMode::Analysing && AnswerFromBook(worker))
    return SearchOutcome::BestMove;

  // Step 2. Depth 0 asks only for the static evaluation.
  if (limits.depthLimited && limits.depthLimit < 1) {
    Report score = MakeReport(ReportKind::StaticScore);
    score.score = EvaluateGamePosition(engine);
    engine.report(score);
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
    AnswerWithoutSearch(worker, rootMoves.moves[rootMoves.count - 1], DrawScore);
    ReportNotice(engine, Notice::StopForDraw);
    return SearchOutcome::BestMove;
  }

  // Step 5. A single legal move is searched only to the minimum depth.
  if (rootMoves.count == 1 && worker.switches.checksearch && limits.mode != SearchMode::Pondering) {
    limits.depthLimited = true;
    limits.depthLimit = worker.switches.searchdepthmin;
    ReleaseStops(engine.status);
  }

  // Steps 6 to 9. Prepare, try for an easy move, then deepen. The easy-move
  // test obeys the clock and "stop" like the iterations: it has a resume
  // point of its own, and when it is cut short the iterations start at once.
  // Then AbandonSearch comes back here. Nothing below keeps a local value
  // across the jump, so none can be clobbered.
  PrepareWorker(worker);
  StartHelpers(engine);
  EasyMoveTest(worker);
  if (setjmp(worker.iterationsResume) != 0) return SearchOutcome::BestMove;
  DeepenIterations(worker);
  return SearchOutcome::BestMove;
}

int EvaluateGamePosition(Engine& engine) {
  // A state of its own: "score" may come during a search, which the flags
  // the evaluation writes must not reach. It reads the flags the search
  // last started with, as the evaluation of the game position always has,
  // with the switch as it stands now.
  EvaluationState state = MainWorker(engine).eval;
  state.useEndgame = engine.switches.useendgame;
  TakePosition(state, engine.gamePosition);
  return Evaluate(engine.gamePosition, state);
}
