#include "search/alphabeta.h"

#include <type_traits>

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/repetition.h"
#include "board/score.h"
#include "board/tables.h"
#include "eval/evaluation.h"
#include "hash/tt.h"
#include "movegen/evasions.h"
#include "search/child_move.h"
#include "search/ordering.h"
#include "search/quiesce.h"
#include "search/worker.h"

namespace {

// AbandonSearch leaves every search frame by longjmp, which runs no
// destructors: a node's frame may hold nothing that needs one.
static_assert(std::is_trivially_destructible_v<MovePicker> && std::is_trivially_destructible_v<QuiescencePicker> &&
              std::is_trivially_destructible_v<CheckInfo> && std::is_trivially_destructible_v<ChildUndo>);

// The full node and the light twin of the easy-move test share one body. The
// light node drops what only pays off in a long search (internal deepening,
// the history reduction, the periodic check) and writes neither the table nor
// the ordering statistics. The choice is made at compile time, so the full
// node pays nothing for the twin.
enum class NodeKind { Full, Light };

template <NodeKind Kind>
int InteriorNode(Worker& worker, int alpha, int beta, int depth, int ply, bool nullAllowed);

// Step 1. Quiescence search. At the horizon only captures and evasions are
// searched, so that the score stands on a quiet position. Decided inline, so
// that a horizon node goes straight to the quiescence search without setting
// up an interior node's frame.
template <NodeKind Kind>
[[gnu::always_inline]] inline int AlphaBetaNode(Worker& worker, int alpha, int beta, int depth, int ply,
                                                bool nullAllowed) {
  if (depth <= 0) return Quiesce(worker, alpha, beta, ply);
  return InteriorNode<Kind>(worker, alpha, beta, depth, ply, nullAllowed);
}

// Step 12. The move loop: each move the picker hands out, by
// principal-variation search, until one reaches beta. Returns the best
// score, at least beta after a cut-off; bestMove is the last move that
// raised alpha. Inlined into its node, of which it is one step.
template <NodeKind Kind>
[[gnu::always_inline]] inline int SearchMoves(Worker& worker, MovePicker& picker, int alpha, int beta, int depth,
                                              int ply, int best, bool singleReply, bool mateThreat, Move& bestMove) {
  constexpr bool Full = Kind == NodeKind::Full;
  Position& pos = worker.position;
  for (Move move = NextMove(picker); move != NoMove; move = NextMove(picker)) {
    const ZobristKey childKey = KeyAfterMove(pos, move);

    // At the horizon most quiet moves lead to a reply that stands pat at
    // once. Every search of the child would have beta -alpha, so the move
    // scores at most alpha, and the reply is searched once and not made.
    int value;
    const bool atOnce =
        depth == 1 && !singleReply && !mateThreat && QuietReplyAtOnce(worker, move, childKey, -alpha, ply + 1, value);
    // Read before the try is counted; a move settled at once never needs it.
    const bool reducible = Full && !atOnce && RarelyCutsOff(picker, move);
    if constexpr (Full) RecordTried(worker.ordering, move);
    if (atOnce) {
      value = -value;
    } else {
      PrefetchHash(worker.table, childKey);
      ChildUndo undo;
      MakeChildMove(worker, move, childKey, undo);
      int childDepth = ChildDepth(depth, pos, singleReply, mateThreat, move);

      // History reduction. At a null-window node, once some move has scored,
      // a quiet move that seldom causes a cut-off is searched one ply less.
      bool reduced = false;
      if constexpr (Full) {
        if (worker.switches.history && childDepth < depth && best > ply - MateValue && reducible &&
            beta == alpha + 1) {
          --childDepth;
          reduced = true;
        }
      }

      // Principal-variation search of the child.
      value = SearchChild(
          best == ply - MateValue, alpha, beta,
          [&](int childAlpha, int childBeta) {
            return AlphaBetaNode<Kind>(worker, childAlpha, childBeta, childDepth, ply + 1, true);
          },
          NothingBeforeResearch{});

      // A reduced move that cuts off must prove it at the full depth.
      if (reduced && value >= beta) value = -AlphaBetaNode<Kind>(worker, -beta, -alpha, childDepth + 1, ply + 1, true);
      UnmakeChildMove(worker, move, undo);
    }

    if (value <= best) continue;
    best = value;
    if (value <= alpha) continue;
    alpha = value;
    bestMove = move;

    // Step 13. Beta cut-off. The move is remembered in the table and, unless
    // it is a capture that the picker would try early anyway, as a killer
    // and in the history.
    if (value >= beta) {
      if constexpr (Full) {
        StoreHash(worker.table, LowerBound, value, depth, move, pos.zobristKey);
        if (picker.stage != GoodCapturesStage) RecordGoodMove(worker.ordering, move, depth, ply);
        RecordCutoff(worker.ordering, move);
      }
      return value;
    }
  }
  return best;
}

template <NodeKind Kind>
[[gnu::noinline]] int InteriorNode(Worker& worker, int alpha, int beta, int depth, int ply, bool nullAllowed) {
  constexpr bool Full = Kind == NodeKind::Full;
  Position& pos = worker.position;

  // Step 2. Count the node. The full node lets the driver look at the clock
  // and the input every so many nodes; the light one only counts.
  if constexpr (Full) {
    CountNode(worker, ply);
  } else {
    CountNodeWithoutCheck(worker);
  }

  // Step 3. Repetition. A cycle is a draw unless one side checked all the
  // way round; it is scored before the table, whose entries know no history.
  if (const std::uint32_t flags = RepetitionFlags(pos, 1); flags != 0) return RepetitionScore(flags);

  // Step 4. Draws by the quiet-ply count or by material.
  if (IsDrawn(pos)) return DrawScore;

  // Step 5. Mate-distance pruning: no line from here scores below being
  // mated at this ply.
  int best = ply - MateValue;
  if (best >= beta) return best;

  // Step 6. Transposition table. A usable stored score ends the node; a miss
  // may still hand out the stored best move for ordering.
  Move hashMove = NoMove;
  if (const int stored = ProbeHash(worker.table, alpha, beta, depth, ply, hashMove, pos.zobristKey); stored != HashMiss)
    return stored;

  // Step 7. Ply limit. It bounds the recursion and the per-ply tables.
  if (ply >= PlyLimit) return Evaluate(pos, worker.eval);

  // Step 8. Check detection, which the null move, the picker and the
  // single-reply extension all need.
  CheckInfo checks;
  FindCheckersAfterMove(checks, pos);
  const bool inCheck = checks.count > 0;
  bool mateThreat = false;

  // Step 9. Null-move pruning. If passing still reaches beta, a real move
  // will too, unless the side to move is in zugzwang; with little material
  // that is likely, so the cut-off is verified by a shallower real search.
  // A pass that gets mated at once reveals a mate threat worth an extension.
  if (worker.switches.nullmove && !inCheck && AllowsNullMove(worker.eval) && nullAllowed && HasNullMoveMaterial(pos)) {
    UndoRecord undo;
    MakeNullMove(pos, undo);
    const int value =
        -AlphaBetaNode<Kind>(worker, -beta, 1 - beta, depth - 1 - worker.switches.nullmoveReduction, ply + 1, true);
    UnmakeNullMove(pos, undo);
    if (value >= beta) {
      if (SkipNullVerification(pos)) return value;
      if (AlphaBetaNode<Kind>(worker, beta - 1, beta, depth - 2, ply + 1, false) >= beta) return value;
    }
    if (value == ply + 2 - MateValue) mateThreat = true;
  }

  // Step 10. Internal iterative deepening. Without a move from the table a
  // shallower search of this node finds one to try first.
  if constexpr (Full) {
    if (depth >= 3 && hashMove == NoMove) {
      AlphaBetaNode<Kind>(worker, alpha, beta, depth - 2, ply, true);
      ProbeHash(worker.table, alpha, beta, depth, ply, hashMove, pos.zobristKey);
    }
  }

  // Step 11. The staged move picker. A lone evasion is a forced move and is
  // searched without losing depth.
  MovePicker picker;
  InitMovePicker(picker, worker.ordering, pos, checks, ply, hashMove);
  Move bestMove = NoMove;
  const bool singleReply = inCheck && picker.list.count == 2;  // the end marker is not a move

  // Step 12. The move loop, with the beta cut-off (step 13).
  best = SearchMoves<Kind>(worker, picker, alpha, beta, depth, ply, best, singleReply, mateThreat, bestMove);
  if (best >= beta) return best;

  // Step 14. Every move searched (a node with no legal move keeps the mated
  // score). Fail-soft: the best score is returned even below alpha.
  if constexpr (Full) {
    if (bestMove == NoMove) {
      StoreHash(worker.table, UpperBound, best, depth, NoMove, pos.zobristKey);
    } else {
      StoreHash(worker.table, ExactScore, best, depth, bestMove, pos.zobristKey);
      RecordGoodMove(worker.ordering, bestMove, depth, ply);
    }
  }
  return best;
}

}  // namespace

int AlphaBeta(Worker& worker, int alpha, int beta, int depth, int ply, bool nullAllowed) {
  return AlphaBetaNode<NodeKind::Full>(worker, alpha, beta, depth, ply, nullAllowed);
}

int LightAlphaBeta(Worker& worker, int alpha, int beta, int depth, int ply, bool nullAllowed) {
  return AlphaBetaNode<NodeKind::Light>(worker, alpha, beta, depth, ply, nullAllowed);
}

int ChildDepth(int depth, const Position& pos, bool singleReply, bool mateThreat, Move move) {
  // A forced reply or a threatened mate is searched to the full depth.
  if (singleReply || mateThreat) return depth;

  // Check extension: the reply is nearly forced.
  const HistoryEntry& played = pos.moveHistory[pos.historyCount - 1];
  if (played.givesCheck) return depth;

  // Recapture extension: taking back on the square of the previous capture
  // without losing weight restores the balance and is searched in full.
  if (pos.historyCount < 2) return depth - 1;
  const HistoryEntry& previous = pos.moveHistory[pos.historyCount - 2];
  const int to = ToSquare(move);
  if (previous.captured == 0 || ToSquare(previous.move) != to) return depth - 1;
  const int exposed = SquareAttacked(pos, pos.sideToMove, to) ? PieceWeight[pos.board[to]] : 0;
  return PieceWeight[played.captured] - exposed >= 0 ? depth : depth - 1;
}

// Rooks, Cannons and Knights count in class 1 once a position is read.
bool HasNullMoveMaterial(const Position& pos) {
  const int side = pos.sideToMove;
  return pos.classCountBySide[side][1] > 0 || pos.pieceCount[PieceCode(side, Pawn)] > 0;
}

bool SkipNullVerification(const Position& pos) {
  const int side = pos.sideToMove;
  return pos.pieceCount[PieceCode(side, Pawn)] + pos.classCountBySide[side][1] > 2;
}

bool CaptureLeavesMaterial(const Position& pos, int capturedSlot) {
  // The lone-Cannon rule needs a side of two pieces, the last rule no piece
  // that can cross the river; the captured piece is one of those at most.
  const int capturedSide = SlotSide(capturedSlot);
  return pos.sideCount[capturedSide] > 3 && pos.sideCount[Opponent(capturedSide)] > 2 &&
         pos.typeCount[Pawn] + pos.classCount[1] > 1;
}

bool IsDrawn(Position& pos) {
  // Too many plies without a capture, unless the last of them mated.
  if (pos.quietPlyCount > 100) return true;
  if (pos.quietPlyCount == 100 && !IsCheckmated(pos)) return true;

  // A lone Cannon cannot mate a King with at most one Advisor to screen it.
  for (int side = Red; side <= Black; ++side) {
    const int other = Opponent(side);
    if (pos.sideCount[side] == 2 && pos.pieceCount[PieceCode(side, Cannon)] == 1 &&
        pos.pieceCount[PieceCode(other, Advisor)] <= 1 && pos.pieceCount[PieceCode(other, Pawn)] == 0 &&
        pos.classCountBySide[other][1] == 0)
      return true;
  }

  // Neither side has a piece that can cross the river.
  return pos.typeCount[Pawn] == 0 && pos.classCount[1] == 0;
}
