#include "search/strong_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/repetition.h"
#include "board/score.h"
#include "eval/evaluation.h"
#include "hash/tt.h"
#include "movegen/evasions.h"
#include "search/alphabeta.h"
#include "search/child_move.h"
#include "search/ordering.h"
#include "search/quiesce.h"

namespace {

// Frames are left by longjmp (AbandonSearch): nothing in them may need a destructor.
static_assert(std::is_trivially_destructible_v<MovePicker> && std::is_trivially_destructible_v<CheckInfo> &&
              std::is_trivially_destructible_v<StrongChildUndo>);

// A node of the principal variation searches a window; every other node a
// null window, and may prune and cut off from the table where a PV node may not.
enum class NodeType { PV, NonPV };

// The history bonus of a deep node is that of this depth: the classic
// bonus doubles with each ply, and near the root it would halve the table
// at every good move.
constexpr int HistoryDepthCap = 12;

// Pruning by the static evaluation works at this depth and below. Reverse
// futility takes a node whose evaluation stands this much a ply above beta
// (a third of a Knight); futility skips a quiet move when the evaluation
// with the base and this much a ply stays at most alpha.
constexpr int FutilityDepth = 6;
constexpr int ReverseFutilityMargin = 28;
constexpr int FutilityBase = 40;
constexpr int FutilityMargin = 30;

// Internal iterative reduction works at this depth and above.
constexpr int IirDepth = 4;

// Late-move reductions: the plies a quiet move is searched less, by the
// remaining depth and the move's number in the node, growing with the
// logarithm of each.
constexpr int ReductionLimit = 64;
const auto Reductions = [] {
  std::array<std::array<std::int8_t, ReductionLimit>, ReductionLimit> table{};
  for (int depth = 1; depth < ReductionLimit; ++depth)
    for (int move = 1; move < ReductionLimit; ++move)
      table[depth][move] = static_cast<std::int8_t>(0.5 + std::log(depth) * std::log(move) / 2.25);
  return table;
}();
// A move whose history reaches this is searched a ply deeper than the table says.
constexpr int GoodHistory = 2048;

int BaseReduction(int depth, int moveCount) {
  return Reductions[std::min(depth, ReductionLimit - 1)][std::min(moveCount, ReductionLimit - 1)];
}

template <NodeType Type>
int Node(Worker& worker, int alpha, int beta, int depth, int ply, bool nullAllowed);

// At the horizon only captures and evasions are searched.
template <NodeType Type>
[[gnu::always_inline]] inline int Child(Worker& worker, int alpha, int beta, int depth, int ply, bool nullAllowed) {
  if (depth <= 0) return Quiesce<StrongEvaluation>(worker, alpha, beta, ply);
  return Node<Type>(worker, alpha, beta, depth, ply, nullAllowed);
}

// A child searched with the window it is given: a wide one only below a PV node.
template <NodeType Type>
[[gnu::always_inline]] inline int WindowChild(Worker& worker, int alpha, int beta, int depth, int ply) {
  if constexpr (Type == NodeType::PV)
    if (beta - alpha > 1) return Child<NodeType::PV>(worker, alpha, beta, depth, ply, true);
  return Child<NodeType::NonPV>(worker, alpha, beta, depth, ply, true);
}

bool IsCapture(const Position& pos, Move move) { return pos.board[ToSquare(move)] != 0; }

template <NodeType Type>
[[gnu::noinline]] int Node(Worker& worker, int alpha, int beta, int depth, int ply, bool nullAllowed) {
  constexpr bool PvNode = Type == NodeType::PV;
  Position& pos = worker.position;
  CountNode(worker, ply);

  // Repetitions before the table, whose entries know no history; then the
  // draws by the quiet-ply count and by material.
  if (const std::uint32_t flags = RepetitionFlags(pos, 1); flags != 0) return RepetitionScore(flags);
  if (IsDrawn(pos)) return DrawScore;

  // Mate-distance pruning: no line from here scores below being mated here,
  // nor above mating with the next move.
  alpha = std::max(alpha, ply - MateValue);
  beta = std::min(beta, MateValue - ply - 1);
  if (alpha >= beta) return alpha;

  // The table: a usable score ends a node off the principal variation; a
  // PV node only takes its move, so that its line is searched out.
  Move hashMove = NoMove;
  HashEntry entry;
  const bool tableHit = FindEntry(worker.table, pos.zobristKey, entry);
  if (tableHit) {
    if constexpr (!PvNode)
      if (const int stored = UsableHashScore(entry, alpha, beta, depth, ply); stored != HashMiss) return stored;
    hashMove = static_cast<Move>(entry.bestMove);
  }

  if (ply >= PlyLimit) return Evaluate(pos, worker.network);

  CheckInfo checks;
  FindCheckersAfterMove(checks, pos);
  const bool inCheck = checks.count > 0;
  // The static evaluation: the table's when it has one, else the network's.
  const int staticEval = inCheck                                      ? NoStaticEval
                         : tableHit && entry.staticEval != NoHashEval ? entry.staticEval
                                                                      : Evaluate(pos, worker.network);
  worker.staticEval[ply] = staticEval;
  // Whether the side to move stands better than two plies ago: where it
  // does not, a cut-off is likelier and its moves can be searched less.
  const int earlier = ply > 2 ? worker.staticEval[ply - 2] : NoStaticEval;
  const bool improving = inCheck || earlier == NoStaticEval || staticEval > earlier;

  // Reverse futility: near the horizon, a static evaluation that stands a
  // margin a ply above beta is taken as the node's score. Not for a side
  // down to its King, Advisors, Bishops and Pawns: it has little to meet a
  // threat with, its King is soon left without a move (which loses), and
  // the static score would hide the mate.
  if (!PvNode && !inCheck && depth <= FutilityDepth && std::abs(beta) < MateThreshold &&
      pos.classCountBySide[pos.sideToMove][1] > 0 &&
      staticEval - ReverseFutilityMargin * (depth - improving) >= beta)
    return staticEval;

  // Null move: if passing still reaches beta, a real move will too, unless
  // the side to move is in zugzwang; with little material that is likely,
  // and a shallower real search must confirm the cut-off.
  if (!PvNode && !inCheck && nullAllowed && worker.switches.nullmove && AllowsNullMove(worker.network) &&
      staticEval >= beta && HasNullMoveMaterial(pos)) {
    const int reduction = 1 + worker.switches.nullmoveReduction;
    UndoRecord undo;
    MakeNullMove(pos, undo);
    const int value = -Child<NodeType::NonPV>(worker, -beta, 1 - beta, depth - 1 - reduction, ply + 1, true);
    UnmakeNullMove(pos, undo);
    if (value >= beta) {
      const int score = value >= MateThreshold ? beta : value;  // a pass proves no mate
      if (SkipNullVerification(pos)) return score;
      if (Child<NodeType::NonPV>(worker, beta - 1, beta, depth - reduction, ply, false) >= beta) return score;
    }
  }

  // Internal iterative reduction: a deep node that the table knows no move
  // for was never searched, or failed low, and its moves come in a poor
  // order; a ply less finds a move for the table sooner.
  if (depth >= IirDepth && hashMove == NoMove) --depth;

  // The node's result goes to the table with its static evaluation. A
  // perpetual check's score, won or lost, holds for the moves that led to
  // the node and not for its position: reached by another path it would be
  // a false mate, so the table keeps it out (it already drops the lost side's).
  const auto store = [&](HashBound bound, int score, Move move) {
    if (score == -RepetitionLoss) return;
    StoreHash(worker.table, bound, score, depth, move, pos.zobristKey, inCheck ? NoHashEval : staticEval);
  };

  MovePicker picker;
  InitMovePicker(picker, worker.ordering, pos, checks, ply, hashMove);
  // A lone evasion is a forced move and is searched without losing depth.
  const bool singleReply = inCheck && picker.list.count == 2;  // the end marker is not a move

  int best = ply - MateValue;
  Move bestMove = NoMove;
  int moveCount = 0;
  for (Move move = NextMove(picker); move != NoMove; move = NextMove(picker)) {
    ++moveCount;
    const bool capture = IsCapture(pos, move);
    // Near the horizon, once a move has a score (so that a node never
    // returns a mate it has not seen), a quiet move that gives no check is
    // left out when it comes late in the node (late-move pruning) or cannot
    // lift a low evaluation to alpha (futility). A check is always searched:
    // it may mate.
    if (!PvNode && !inCheck && !capture && depth <= FutilityDepth && best > ply - MateValue &&
        (moveCount > (3 + depth * depth) / (2 - improving) ||
         staticEval + FutilityBase + FutilityMargin * depth <= alpha) &&
        !GivesCheckBeforeMaking(pos, move))
      continue;
    const ZobristKey childKey = KeyAfterMove(pos, move);
    PrefetchHash(worker.table, childKey);
    StrongChildUndo undo;
    MakeChildMove(worker, move, childKey, undo);
    // Check extension: the reply is nearly forced.
    const bool givesCheck = pos.moveHistory[pos.historyCount - 1].givesCheck;
    const int childDepth = depth - 1 + (givesCheck || singleReply ? 1 : 0);
    const auto search = [&](int childAlpha, int childBeta) {
      return WindowChild<Type>(worker, childAlpha, childBeta, childDepth, ply + 1);
    };

    // A late quiet move is first searched shallower with a null window,
    // and again in full only when it beats alpha.
    int reduction = 0;
    if (depth >= 3 && moveCount > 1 + PvNode && !inCheck && !givesCheck && !capture) {
      reduction = BaseReduction(depth, moveCount) - PvNode + !improving;
      if (worker.ordering.history[move] >= GoodHistory) --reduction;
      reduction = std::clamp(reduction, 0, childDepth - 1);
    }
    int value;
    if (reduction > 0) {
      value = -Child<NodeType::NonPV>(worker, -alpha - 1, -alpha, childDepth - reduction, ply + 1, true);
      if (value > alpha) value = SearchChild(false, alpha, beta, search, NothingBeforeResearch{});
    } else {
      value = SearchChild(moveCount == 1, alpha, beta, search, NothingBeforeResearch{});
    }
    UnmakeChildMove(worker, move, undo);

    if (value <= best) continue;
    best = value;
    if (value <= alpha) continue;
    alpha = value;
    bestMove = move;
    if (value >= beta) {
      store(LowerBound, value, move);
      if (picker.stage != GoodCapturesStage && !IsCapture(pos, move))
        RecordGoodMove(worker.ordering, move, std::min(depth, HistoryDepthCap), ply);
      return value;
    }
  }

  if (bestMove == NoMove) {
    store(UpperBound, best, NoMove);
  } else {
    store(ExactScore, best, bestMove);
    if (!IsCapture(pos, bestMove)) RecordGoodMove(worker.ordering, bestMove, std::min(depth, HistoryDepthCap), ply);
  }
  return best;
}

}  // namespace

int StrongSearch(Worker& worker, int alpha, int beta, int depth, int ply) {
  if (beta - alpha > 1) return Child<NodeType::PV>(worker, alpha, beta, depth, ply, true);
  return Child<NodeType::NonPV>(worker, alpha, beta, depth, ply, true);
}
