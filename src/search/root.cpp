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
#include "search/child_move.h"
#include "search/engine.h"
#include "search/limits.h"
#include "search/ordering.h"
#include "search/status.h"

namespace {

// Window of the only-move test: does a move score above "mated"?
constexpr int OnlyMoveAlpha = -MateThreshold;
constexpr int OnlyMoveBeta = -MateThreshold + 1;
// A principal-variation line this far below the previous iteration is bad news.
constexpr int BadScoreDrop = 20;
// The easy-move test's best move must lead the second by this much.
constexpr int EasyMoveMargin = 50;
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

int RootSearch(Worker& worker, int alpha, int beta, int depth) {
  MoveList& list = worker.rootMoves;
  Position& pos = worker.position;
  SearchStatus& status = worker.engine->status;
  // A helper only fills the table: the lines, the status and the rules that
  // follow a new best move are the main worker's.
  const bool main = IsMainWorker(worker);
  // The root is a node too, but it runs no periodic check of its own.
  CountNodeWithoutCheck(worker);
  const int noScore = -MateValue;
  int best = noScore;
  const int childDepth = RootChildDepth(depth, pos, IsSingleReply(list, pos));

  for (int i = 0; i < list.count; ++i) {
    const Move move = list.moves[i];
    worker.currentMove = move;
    worker.currentMoveIndex = i;
    if (main) PrintCurrentMove(worker);

    ChildUndo undo;
    MakeChildMove(worker, move, undo);
    const int score = SearchChild(
        best == noScore, alpha, beta,
        [&](int childAlpha, int childBeta) {
          return AlphaBeta(worker, childAlpha, childBeta, childDepth, 1, true);
        },
        [&] {
          if (!main) return;
          OnNewBestMove(status);
          PrintCurrentMove(worker);
        });
    UnmakeChildMove(worker, move, undo);
    list.scores[i] = static_cast<std::int16_t>(score);

    if (score > best) {
      best = score;
      if (score > alpha) {
        worker.bestMove = move;
        worker.bestScore = score;
        worker.bestDepth = depth;
        StoreHash(worker.table, ExactScore, score, depth, move, pos.zobristKey);
        if (main) {
          PvFromTable(worker);
          PrintPrincipalVariation(worker);
          ApplyPrincipalVariationRules(worker);
        }
        alpha = score;
        if (score >= beta) break;
      }
    }
  }
  // The next iteration starts with the best-scoring moves.
  SortMoves(list);
  return best;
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
    ChildUndo undo;
    MakeChildMove(worker, move, undo);
    const int score = SearchChild(
        best == -MateValue, alpha, beta,
        [&](int childAlpha, int childBeta) { return AlphaBeta(worker, childAlpha, childBeta, childDepth, 1, true); },
        NothingBeforeResearch{});
    UnmakeChildMove(worker, move, undo);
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

void EasyMoveTest(Worker& worker) {
  Engine& engine = *worker.engine;
  const std::int32_t start = ProcessClockMilliseconds();
  OnEasyMove(engine.status, false);
  const SearchLimits& limits = engine.limits;
  // Only a clock with a time can use an easy move; an increment alone cannot.
  if (worker.switches.useeasy && !engine.status.stopsHeld && limits.clockMode && limits.timeLimited &&
      worker.rootMoves.count >= 2) {
    EnterStage(engine.status, SearchStage::EasyMoveTest);
    CopyPosition(worker.rootPosition, worker.position);
    // A periodic check that ends the test comes back here, and the test may
    // have been left in the middle of a line: the iterations start from the
    // root as it was taken. Nothing set after this point is read after the jump.
    if (setjmp(worker.easyMoveResume) == 0) {
      for (int depth = 1; depth <= EasySearchDepths; ++depth) EasyRootSearch(worker, -MateValue, MateValue, depth);
      const MoveList& list = worker.rootMoves;
      if (list.scores[0] >= list.scores[1] + EasyMoveMargin) OnEasyMove(engine.status, true);
    } else {
      CopyPosition(worker.position, worker.rootPosition);
      TakePosition(worker.eval, worker.position);
    }
    EnterStage(engine.status, SearchStage::Starting);
  }
  Report spent = MakeReport(ReportKind::EasySearchTime);
  spent.milliseconds = static_cast<int>(ProcessClockMilliseconds() - start);
  engine.report(spent);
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
  Position& pos = worker.position;
  VariationFromTable(worker.table, pos, ProbeHashMove(worker.table, pos.zobristKey), worker.principalVariation);
}

void PrintCurrentMove(Worker& worker) {
  UpdateSearchStats(worker);
  if (worker.elapsed < 1.0) return;
  Report current = MakeReport(ReportKind::CurrentMove);
  current.move = worker.currentMove;
  current.moveNumber = worker.currentMoveIndex + 1;
  worker.engine->report(current);
}

void PrintPrincipalVariation(Worker& worker) {
  ReportVariation(worker, worker.bestScore, worker.principalVariation, 0);
}

void ReportVariation(Worker& worker, int score, const Move* variation, int lineNumber) {
  UpdateSearchStats(worker);
  Report line = MakeReport(ReportKind::PrincipalVariation);
  line.depth = worker.bestDepth;
  line.seldepth = worker.seldepth;
  line.multipv = lineNumber;
  line.score = score;
  line.time = worker.elapsed;
  line.nodes = SearchNodes(*worker.engine);
  line.nps = worker.nps;
  line.hashfull = HashFullPermille(worker.table);
  line.variation = variation;
  worker.engine->report(line);
}

void ApplyPrincipalVariationRules(Worker& worker) {
  // A mate found for the side to move ends the search at once, pondering or not.
  if (worker.bestScore >= MateThreshold && worker.engine->status.stage == SearchStage::Iterations) {
    ReportNotice(*worker.engine, Notice::StopForMate);
    AbandonSearch(worker);
  }
  ApplyScoreDropRule(worker);
}

void ApplyScoreDropRule(Worker& worker) {
  // A falling score asks for more time and cancels a decided stop.
  if (worker.switches.usebad && worker.bestDepth > 1) {
    const bool dropped = worker.bestScore <= worker.previousScore - BadScoreDrop;
    OnScoreDropped(worker.engine->status, dropped);
    if (dropped) ReportNotice(*worker.engine, Notice::ScoreDropped);
  }
}
