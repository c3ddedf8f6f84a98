// The search driver: the early answers, iterative deepening with its stop
// rules, the periodic check inside the tree and the final lines.

#include "search/driver.h"

#include <csetjmp>

#include "board/score.h"
#include "book/book.h"
#include "eval/endgame.h"
#include "eval/evaluate.h"
#include "movegen/legality.h"
#include "platform/clock.h"
#include "platform/output.h"
#include "search/alphabeta.h"
#include "search/limits.h"
#include "search/ordering.h"
#include "search/root.h"
#include "search/switches.h"

SearchState searchState;
Position gamePosition;

namespace {

constexpr double StatsWarmUp = 1.0;  // seconds before nodes per second is computed

// A stop reason fired: remember it and say why.
void DecideStop(const char* line) {
  searchState.stopDecided = true;
  WriteLine("%s", line);
}

// Answers with `move` alone as the variation, at depth 0.
void AnswerWithoutSearch(Move move, int score) {
  SearchState& state = searchState;
  state.bestMove = move;
  state.bestScore = score;
  state.bestDepth = 0;
  state.principalVariation[0] = move;
  state.principalVariation[1] = NoMove;
  PrintPrincipalVariation();
}

bool Contains(const MoveList& list, Move move) {
  for (int i = 0; i < list.count; ++i)
    if (list.moves[i] == move) return true;
  return false;
}

// Kept out of the root: a move "banmoves" named, or one "searchmoves" left out.
bool IsExcluded(Move move, const Position&) {
  const MoveList& allowed = searchLimits.searchMoves;
  return Contains(bannedMoves, move) || (allowed.count > 0 && !Contains(allowed, move));
}

bool AnswerFromBook() {
  if (searchLimits.bookFile == nullptr) return false;
  int score = 0;
  Move move = BookLookup(searchLimits.bookFile, gamePosition, score);
  if (move == NoMove || IsExcluded(move, gamePosition)) return false;
  AnswerWithoutSearch(move, score);
  return true;
}

// Everything a search starts from, after the resume point is set.
void PrepareSearch() {
  SearchState& state = searchState;
  state.rootMoves = state.legalMoves;
  CopyPosition(state.searchPosition, gamePosition);
  ClearOrderingTables();
  PrepareRoot();
  // Run once on the root only for its flags (null moves, the root flag).
  const int noSums[3] = {0, 0, 0};
  RecognizeEndgame(state.searchPosition, noSums, endgameRecognizedAtRoot);
}

// After an iteration: does any root move but the best one escape mate? If
// none does, either stop or search the best move alone from now on.
void ApplyOnlyMoveRule(int depth) {
  SearchState& state = searchState;
  if (state.rootMoves.count <= 1 || searchLimits.goPonder || !switches.checksearch) return;
  if (OnlyMoveTest(state.rootMoves, state.searchPosition, depth) > -MateThreshold) return;
  if (switches.checksearchstop && depth >= switches.searchdepthmin) {
    searchLimits.waitMode = false;
    DecideStop("stop for only one not mated move");
  } else {
    state.rootMoves.count = 1;
    WriteLine("find only one note mated move and pruning other move");
  }
}

bool NodeLimitReached() { return searchLimits.nodeLimited && searchState.nodes >= searchLimits.nodeLimit; }

// Every stop rule is evaluated, in this order; each that fires prints its line.
void ApplyIterationStopRules(int depth) {
  SearchState& state = searchState;
  if (searchLimits.depthLimited && depth >= searchLimits.depthLimit) DecideStop("stop for depth limit");
  if (NodeLimitReached()) DecideStop("stop for node limit");
  if (IterationTimeRuleFires(searchLimits, state.elapsed, state.scoreDroppedBefore))
    DecideStop("stop for time limit 1");
  if (state.bestScore <= -MateThreshold || state.bestScore >= MateThreshold) {
    searchLimits.waitMode = false;
    DecideStop("stop for get mate move");
  }
  ApplyOnlyMoveRule(depth);
  if (EasyMoveRuleFires(searchLimits, state.elapsed, state.easyMove, switches.useeasy)) DecideStop("find easy");
  if (EarlyStopRuleFires(searchLimits, state.elapsed, state.scoreDroppedBefore, switches.useearly))
    DecideStop("find early");
}

void DeepenIterations() {
  SearchState& state = searchState;
  for (int depth = 1; depth <= MaxIterationDepth; ++depth) {
    WriteLine("info depth %d", depth);
    state.scoreDropped = false;
    state.iterationsStarted = true;
    RootSearch(state.rootMoves, state.searchPosition, -MateValue, MateValue, depth, 0);

    UpdateSearchStats();
    WriteLine("info seldepth %d time %.0f nodes %lld nps %.0f", state.seldepth, state.elapsed * 1000,
              static_cast<long long>(state.nodes), state.nps);
    if (switches.usebad && depth > 1) {
      state.scoreDroppedBefore = state.scoreDropped;
      state.scoreDropped = false;
    }
    state.previousScore = state.bestScore;

    ApplyIterationStopRules(depth);
    if (stopRequested) return;
    if (state.stopDecided && !searchLimits.waitMode) return;
    WriteLine("");
  }
}

// A search abandoned before any root move raised alpha has no best move of
// its own; the first move of the ordered root list is legal and the best
// guess, and a front end must never see an empty or invalid "bestmove".
void EnsureBestMove() {
  SearchState& state = searchState;
  if (state.bestMove != NoMove) return;
  state.bestMove = state.rootMoves.moves[0];
  state.principalVariation[0] = state.bestMove;
  state.principalVariation[1] = NoMove;
}

// Pondering and analysis answer only when they are told to: a search that
// ended on its own (an early answer, a mate, a single move) waits here for
// "ponderhit" or "stop", reading commands at the pace of the command loop.
void HoldAnswer() {
  SearchState& state = searchState;
  while (searchLimits.answerHeld && !stopRequested) {
    state.pollInput();
    if (searchLimits.answerHeld && !stopRequested) IdleSleep();
  }
}

}  // namespace

void UpdateSearchStats() {
  SearchState& state = searchState;
  state.elapsed = ClockElapsed(state.stopwatch);
  state.nps = state.elapsed >= StatsWarmUp ? double(state.nodes) / state.elapsed : 0.0;
  state.cpuLoad = CpuLoad(state.stopwatch);
}

void ApplyPeriodicTimeRules() {
  SearchState& state = searchState;
  // A stop already decided is not decided again: a search that waits for
  // "ponderhit" or "stop" would otherwise repeat the line at every check.
  if (state.stopDecided) return;
  const PeriodicTimeStops stops =
      PeriodicTimeRules(searchLimits, state.elapsed, state.scoreDropped || state.scoreDroppedBefore);
  if (stops.maxTimeReached) DecideStop("stop for time limit 2");
  if (stops.targetTimeReached) DecideStop("stop for time limit 1");
}

void ResetSearchState() {
  searchLimits.depthLimited = false;
  searchLimits.depthLimit = 0;
  searchLimits.nodeLimited = false;
  searchLimits.answerHeld = false;
  searchLimits.timeLimited = false;
  searchLimits.clockMode = false;
  searchLimits.waitMode = false;
  stopRequested = false;

  SearchState& state = searchState;
  state.iterationsStarted = false;
  state.nodeCountdown = SearchPollInterval;
  state.pollInterval = SearchPollInterval;
  state.lastProgressTime = 0.0;
  state.bestMove = NoMove;
  state.bestScore = 0;
  state.principalVariation[0] = NoMove;
  state.currentMove = NoMove;
  state.currentMoveIndex = 0;
  state.previousScore = 0;
  state.stopDecided = false;
  state.easyMove = false;
  state.seldepth = 0;
  state.nodes = 0;
  state.elapsed = 0.0;
  state.nps = 0.0;
  state.cpuLoad = 0.0;
}

void StartSearch() {
  const SearchOutcome outcome = IterativeDeepening();
  HoldAnswer();
  switch (outcome) {
    case SearchOutcome::BestMove:
      EnsureBestMove();
      UpdateSearchStats();
      PrintBestMove();
      break;
    case SearchOutcome::NoLegalMove:
      WriteLine("nobestmove for no legal move");
      break;
    case SearchOutcome::StaticScore:
      WriteLine("nobestmove");
      break;
  }
}

SearchOutcome IterativeDeepening() {
  SearchState& state = searchState;

  // The clock runs from the start, so that the answers without a search
  // report their own time and the book lookup counts as thinking time.
  ResetStopwatch(state.stopwatch);
  StartStopwatch(state.stopwatch);

  // Step 1. Book: a move from the opening book ends the search before it
  // starts. Analysis wants the engine's own lines, not the book's.
  if (switches.openbook && !searchLimits.analysis && AnswerFromBook()) return SearchOutcome::BestMove;

  // Step 2. Depth 0 asks only for the static evaluation.
  if (searchLimits.depthLimited && searchLimits.depthLimit < 1) {
    WriteLine("info score %d", Evaluate(gamePosition, -MateValue, MateValue));
    return SearchOutcome::StaticScore;
  }

  // Step 3. No legal move (none that "banmoves" and "searchmoves" left):
  // nothing to report.
  GenerateRootMoves(state.legalMoves, gamePosition);
  FilterMoves(state.legalMoves, gamePosition, IsExcluded, false);
  if (state.legalMoves.count == 0) return SearchOutcome::NoLegalMove;

  // Step 4. A drawn position needs no search.
  if (IsDrawn(gamePosition)) {
    AnswerWithoutSearch(state.legalMoves.moves[state.legalMoves.count - 1], DrawScore);
    WriteLine("stop for draw");
    return SearchOutcome::BestMove;
  }

  // Step 5. A single legal move is searched only to the minimum depth.
  if (state.legalMoves.count == 1 && switches.checksearch && !searchLimits.goPonder) {
    searchLimits.depthLimited = true;
    searchLimits.depthLimit = switches.searchdepthmin;
    searchLimits.waitMode = false;
  }

  // Steps 6 to 9. Prepare, try for an easy move, then deepen. The easy-move
  // test obeys the clock and "stop" like the iterations: it has a resume
  // point of its own, and when it is cut short the iterations start at once.
  // Then AbandonSearch comes back here. Nothing below keeps a local value
  // across the jump, so none can be clobbered.
  PrepareSearch();
  EasyMoveTest();
  if (setjmp(state.resumePoint) != 0) return SearchOutcome::BestMove;
  DeepenIterations();
  return SearchOutcome::BestMove;
}

void PeriodicCheck() {
  SearchState& state = searchState;
  UpdateSearchStats();
  if (state.elapsed >= state.lastProgressTime + 1.0) {
    state.lastProgressTime = state.elapsed;
    WriteLine("info time %.0f nodes %lld nps %.0f cpuload %.0f", state.elapsed * 1000,
              static_cast<long long>(state.nodes), state.nps, state.cpuLoad * 1000);
  }
  state.pollInput();
  ApplyPeriodicTimeRules();
  if (NodeLimitReached() && !state.stopDecided) DecideStop("stop for node limit");
  if (stopRequested || (state.stopDecided && !searchLimits.waitMode)) AbandonSearch();
}

void IgnoreInput() {}

void AbandonSearch() { std::longjmp(searchState.resumePoint, 1); }

void PrintBestMove() {
  const SearchState& state = searchState;
  WriteLine("info time %.0f nodes %lld nps %.0f cpuload %.0f", state.elapsed * 1000,
            static_cast<long long>(state.nodes), state.nps, state.cpuLoad * 1000);
  char best[5];
  MoveToText(state.bestMove, best);
  const Move ponder = state.principalVariation[1];
  if (state.principalVariation[0] == state.bestMove && ponder != NoMove && ponder != NullMove) {
    char ponderText[5];
    MoveToText(ponder, ponderText);
    WriteLine("bestmove %s ponder %s", best, ponderText);
  } else {
    WriteLine("bestmove %s", best);
  }
}
