// The root of the tree: its own move loops over the root list, the
// principal variation read back from the table, and the lines they print.

#include "search/root.h"

#include <csetjmp>
#include <cstdint>

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/repetition.h"
#include "board/score.h"
#include "eval/evaluation.h"
#include "hash/tt.h"
#include "movegen/legality.h"
#include "platform/clock.h"
#include "search/report.h"
#include "search/alphabeta.h"
#include "search/aspiration.h"
#include "search/child_move.h"
#include "search/child_search.h"
#include "search/engine.h"
#include "search/limits.h"
#include "search/manager.h"
#include "search/ordering.h"
#include "search/status.h"

namespace {

// Window of the only-move test: does a move score above "mated"?
constexpr int OnlyMoveAlpha = -MateThreshold;
constexpr int OnlyMoveBeta = -MateThreshold + 1;
constexpr int EasySearchDepths = 4;

// In check with exactly one way out.
bool IsSingleReply(const MoveList& list, const Position& pos) {
  CheckInfo checks;
  FindCheckers(checks, pos);
  return checks.count > 0 && list.count == 1;
}

}  // namespace

void PrepareRoot(Worker& worker) {
  // Only the table's move is wanted, to put it first.
  Move hashMove = NoMove;
  ProbeHash(worker.table, -MateValue, MateValue, MaxIterationDepth, 0, hashMove, worker.position.zobristKey);
  ScoreMoves(worker.ordering, worker.rootMoves, worker.position, 0, hashMove);
  SortMoves(worker.rootMoves);
}

int RootChildDepth(int depth, const Position& pos, bool singleReply) {
  if (singleReply) return depth;
  // The move that led here gave check: the root is searched a ply deeper.
  if (pos.historyCount > 0 && pos.moveHistory[pos.historyCount - 1].givesCheck) return depth;
  return depth - 1;
}

namespace {

// What the root loop tells about its moves: a helper's tells nothing, it
// only fills the table; the main worker's reports the moves and lines and
// applies the rules that follow a new best move and a window's fail.
struct SilentRoot {
  void OnMove(int, Move) {}
  void BeforeResearch() {}
  void OnBestMove(Worker&, bool) {}
  void OnFailHigh(const Worker&, Move) {}
  void OnFailLow(const Worker&, int) {}
};

struct ManagedRoot {
  SearchManager& manager;

  void OnMove(int index, Move move) {
    manager.currentMove = move;
    manager.currentMoveIndex = index;
    ReportCurrentMove(manager);
  }
  void BeforeResearch() {
    OnNewBestMove(manager);
    ReportCurrentMove(manager);
  }
  void OnBestMove(Worker& worker, bool changed) {
    if (changed) OnBestMoveChange(manager.time);
    PvFromTable(worker);
    ReportPrincipalVariation(manager, worker);
    ApplyPrincipalVariationRules(manager, worker);
  }
  // A move above the window is searched again, as a move that beats the
  // best on a null window is: no line is reported before its score is
  // exact, but a new move cancels the easy move and a decided stop.
  void OnFailHigh(const Worker& worker, Move move) {
    if (move != worker.bestMove) OnNewBestMove(manager);
  }
  // A score below the window has fallen by the window's width at least.
  void OnFailLow(const Worker& worker, int bound) { ApplyScoreDropRule(manager, worker, bound); }
};

template <class Root>
int SearchRoot(Worker& worker, Root& root, int alpha, int beta, int depth) {
  MoveList& list = worker.rootMoves;
  Position& pos = worker.position;
  // The root is a node too, but it runs no periodic check of its own.
  CountNodeWithoutCheck(worker);
  const int noScore = -MateValue;
  int best = noScore;
  const int childDepth = RootChildDepth(depth, pos, IsSingleReply(list, pos));

  for (int i = 0; i < list.count; ++i) {
    const Move move = list.moves[i];
    root.OnMove(i, move);

    RootChildUndo undo;
    MakeRootChildMove(worker, move, undo);
    const int score = SearchChild(
        best == noScore, alpha, beta,
        [&](int childAlpha, int childBeta) {
          return SearchRootChild(worker, childAlpha, childBeta, childDepth);
        },
        [&] { root.BeforeResearch(); });
    UnmakeRootChildMove(worker, move, undo);
    list.scores[i] = static_cast<std::int16_t>(score);

    if (score > best) {
      best = score;
      // Above an aspiration window the score is a bound: the iteration
      // searches again with a wider one, this move first. A perpetual
      // check's win above a full window's side is taken as it is.
      if (FailsHigh(score, beta)) {
        root.OnFailHigh(worker, move);
        break;
      }
      if (score > alpha) {
        // A change is from one best move to another, not to the first.
        const bool changed = worker.bestMove != NoMove && worker.bestMove != move;
        worker.bestMove = move;
        worker.bestScore = score;
        worker.bestDepth = depth;
        StoreHash(worker.table, ExactScore, score, depth, move, pos.zobristKey);
        root.OnBestMove(worker, changed);
        alpha = score;
        if (score >= beta) break;
      }
    }
  }
  // The next iteration starts with the best-scoring moves.
  SortMoves(list);
  return best;
}

// One iteration, searched in its aspiration window until the score is
// inside; the worker's best score is the last iteration's until then.
template <class Root>
int SearchIteration(Worker& worker, Root& root, int depth) {
  AspirationWindow window = OpenWindow(worker.style, depth, worker.bestMove != NoMove, worker.bestScore);
  for (;;) {
    const int score = SearchRoot(worker, root, window.alpha, window.beta, depth);
    if (FailsLow(score, window.alpha)) root.OnFailLow(worker, score);
    if (!WidenWindow(window, score)) return score;
  }
}

}  // namespace

int RootSearch(Worker& worker, int depth) {
  SilentRoot root;
  return SearchIteration(worker, root, depth);
}

int RootSearch(SearchManager& manager, Worker& worker, int depth) {
  ManagedRoot root{manager};
  return SearchIteration(worker, root, depth);
}

int OnlyMoveTest(Worker& worker, int depth) {
  MoveList& list = worker.rootMoves;
  Position& pos = worker.position;
  CountNodeWithoutCheck(worker);
  int best = -MateValue;
  const int childDepth = RootChildDepth(depth, pos, IsSingleReply(list, pos));
  if (list.count < 2) return best;

  int alpha = OnlyMoveAlpha;
  const int beta = OnlyMoveBeta;
  // The first move is the current best; only the others are asked.
  for (int i = 1; i < list.count; ++i) {
    const Move move = list.moves[i];
    RootChildUndo undo;
    MakeRootChildMove(worker, move, undo);
    const int score = SearchChild(
        best == -MateValue, alpha, beta,
        [&](int childAlpha, int childBeta) { return SearchRootChild(worker, childAlpha, childBeta, childDepth); },
        NothingBeforeResearch{});
    UnmakeRootChildMove(worker, move, undo);
    list.scores[i] = static_cast<std::int16_t>(score);
    if (score > best) {
      best = score;
      if (score > alpha) {
        alpha = score;
        if (score >= beta) break;
      }
    }
  }
  return best;
}

void EasyMoveTest(SearchManager& manager, Worker& worker) {
  const std::int32_t start = ProcessClockMilliseconds();
  SearchStatus& status = manager.status;
  ForgetEasyMove(manager.time);
  // Only a clock with a time can use an easy move; an increment alone cannot.
  if (worker.switches.useeasy && !status.stopsHeld && WantsEasyMove(manager.time) && worker.rootMoves.count >= 2) {
    EnterStage(status, SearchStage::EasyMoveTest);
    CopyPosition(manager.rootPosition, worker.position);
    // A periodic check that ends the test comes back here, and the test may
    // have been left in the middle of a line: the iterations start from the
    // root as it was taken. Nothing set after this point is read after the jump.
    if (setjmp(manager.easyMoveResume) == 0) {
      for (int depth = 1; depth <= EasySearchDepths; ++depth) EasyRootSearch(worker, -MateValue, MateValue, depth);
      const MoveList& list = worker.rootMoves;
      OnEasyMoveTest(manager.time, list.scores[0], list.scores[1]);
    } else {
      CopyPosition(worker.position, manager.rootPosition);
      TakePosition(worker.eval, worker.position);
    }
    EnterStage(status, SearchStage::Starting);
  }
  Report spent = MakeReport(ReportKind::EasySearchTime);
  spent.milliseconds = static_cast<int>(ProcessClockMilliseconds() - start);
  manager.report(spent);
}

int EasyRootSearch(Worker& worker, int alpha, int beta, int depth) {
  MoveList& list = worker.rootMoves;
  Position& pos = worker.position;
  CountNodeWithoutCheck(worker);
  int best = -MateValue;
  const int childDepth = RootChildDepth(depth, pos, IsSingleReply(list, pos));
  // The window is never narrowed, so every move gets an exact score.
  for (int i = 0; i < list.count; ++i) {
    const Move move = list.moves[i];
    ChildUndo undo;
    MakeChildMove(worker, move, undo);
    const int score = -LightAlphaBeta(worker, -beta, -alpha, childDepth, 1, true);
    UnmakeChildMove(worker, move, undo);
    list.scores[i] = static_cast<std::int16_t>(score);
    if (score > best) {
      best = score;
      if (score >= beta) break;
    }
  }
  SortMoves(list);
  return best;
}

void VariationFromTable(const TranspositionTable& table, Position& pos, Move first, Move* variation) {
  UndoRecord undo[MaxPly - 1];
  int length = 0;
  for (Move move = first; length < MaxPly - 1; move = ProbeHashMove(table, pos.zobristKey)) {
    // The table's moves are checked before they are played: a move that does
    // not fit the position must neither corrupt the walk nor be reported.
    if (move == NoMove || !IsLegalInPosition(move, pos)) break;
    MakeMove(pos, move, undo[length]);
    variation[length++] = move;
    if (RepetitionFlags(pos, 1) != 0) break;
  }
  variation[length] = NoMove;
  while (length > 0) {
    --length;
    UnmakeMove(pos, variation[length], undo[length]);
  }
}

void PvFromTable(Worker& worker) {
  // The line starts with the move just scored, never with the root's entry:
  // the store may have kept a deeper entry of an earlier search, with a move
  // that "searchmoves" or "banmoves" now leaves out, or a helper may have
  // written another.
  VariationFromTable(worker.table, worker.position, worker.bestMove, worker.principalVariation);
}

void ReportCurrentMove(SearchManager& manager) {
  UpdateSearchStats(manager);
  if (manager.time.elapsed < 1.0) return;
  Report current = MakeReport(ReportKind::CurrentMove);
  current.move = manager.currentMove;
  current.moveNumber = manager.currentMoveIndex + 1;
  manager.report(current);
}

void ReportPrincipalVariation(SearchManager& manager, const Worker& worker) {
  ReportVariation(manager, worker, worker.bestScore, worker.principalVariation, 0);
}

void ReportVariation(SearchManager& manager, const Worker& worker, int score, const Move* variation, int lineNumber) {
  UpdateSearchStats(manager);
  Report line = MakeReport(ReportKind::PrincipalVariation);
  line.depth = worker.bestDepth;
  line.seldepth = worker.seldepth;
  line.multipv = lineNumber;
  line.score = score;
  line.time = manager.time.elapsed;
  line.nodes = SearchNodes(*manager.engine);
  line.nps = manager.nps;
  line.hashfull = HashFullPermille(worker.table);
  line.variation = variation;
  manager.report(line);
}

void ApplyPrincipalVariationRules(SearchManager& manager, Worker& worker) {
  // A mate found for the side to move ends the search at once, pondering or not.
  if (worker.bestScore >= MateThreshold && manager.status.stage == SearchStage::Iterations) {
    ReportNotice(manager, Notice::StopForMate);
    AbandonSearch(manager, worker);
  }
  ApplyScoreDropRule(manager, worker, worker.bestScore);
}

void ApplyScoreDropRule(SearchManager& manager, const Worker& worker, int score) {
  // A falling score asks for more time and cancels a decided stop.
  if (worker.switches.usebad && worker.bestDepth > 1 && OnPrincipalVariationScore(manager.time, score)) {
    CancelDecidedStop(manager.status);
    ReportNotice(manager, Notice::ScoreDropped);
  }
}
