#include "search/quiesce.h"

#include "board/repetition.h"
#include "board/score.h"
#include "eval/evaluation.h"
#include "movegen/evasions.h"
#include "movegen/generate.h"
#include "search/alphabeta.h"
#include "search/child_move.h"
#include "search/ordering.h"

namespace {

// Quiesce's steps 4 and 6 for a reply that no repetition, draw rule or ply
// limit ends first and that is not in check, with the static evaluation
// `standPat`: the mate-distance cut, else the stand pat when it reaches
// `replyBeta`. False when the reply would search its moves.
bool ReplyStandsPat(int standPat, int replyBeta, int replyPly, int& value) {
  value = replyPly - MateValue;
  if (value >= replyBeta) return true;
  value = standPat;
  return value >= replyBeta;
}

// Most captures searched here lead to a position that stands pat at once,
// where making the move and taking it back would be most of the work. This
// finds what Quiesce's steps 1 to 6 return for the position after a capture
// without making it, when that position returns before any move of its own
// (after a capture nothing repeats and the quiet-ply count starts again).
// False, with nothing counted, when the reply must be searched: it may be
// drawn by material or in check, it stands below `replyBeta`, or the
// evaluation needs the move made.
template <typename Evaluation>
bool CaptureReplyAtOnce(Worker& worker, Move move, int replyBeta, int replyPly, int& replyValue) {
  const Position& pos = worker.position;
  const Evaluation& evaluation = EvaluationOf<Evaluation>(worker);
  const int from = FromSquare(move), to = ToSquare(move);
  const int captured = pos.board[to];
  if (captured == 0 || !EvaluatesBeforeMaking(evaluation) || !CaptureLeavesMaterial(pos, captured)) return false;

  const int standPat = EvaluateAfterMove(evaluation, pos, from, to, captured);
  int value;
  const bool stands = ReplyStandsPat(standPat, replyBeta, replyPly, value);
  // At the ply limit the reply evaluates, whatever its beta and even in check.
  if (replyPly < PlyLimit && (!stands || GivesCheckBeforeMaking(pos, move))) return false;
  CountNode(worker, replyPly);
  replyValue = value;
  return true;
}

// Steps 7 and 8, apart from the steps before them: most nodes return before
// they have a move to search, and then they never set up this frame, the
// picker's move list with it.
template <typename Evaluation>
[[gnu::noinline]] int SearchQuiescenceMoves(Worker& worker, int alpha, int beta, int ply, int best,
                                            const CheckInfo& checks) {
  Position& pos = worker.position;
  // Step 7. Moves: every evasion in check, else the captures that keep their
  // weight. A side in check with no evasion keeps the mated score.
  QuiescencePicker picker;
  InitQuiescencePicker(picker, worker.ordering, pos, checks);

  // Step 8. Full-window search of each move; fail-soft.
  for (Move move = NextQuiescenceMove(picker); move != NoMove; move = NextQuiescenceMove(picker)) {
    int value;
    if (CaptureReplyAtOnce<Evaluation>(worker, move, -alpha, ply + 1, value)) {
      value = -value;
    } else {
      ChildUndoOf<Evaluation> undo;
      MakeChildMove(worker, move, undo);
      value = -Quiesce<Evaluation>(worker, -beta, -alpha, ply + 1);
      UnmakeChildMove(worker, move, undo);
    }
    if (value > best) {
      best = value;
      if (value > alpha) {
        alpha = value;
        if (value >= beta) return value;
      }
    }
  }
  return best;
}

}  // namespace

bool QuietReplyAtOnce(Worker& worker, Move move, ZobristKey keyAfter, int replyBeta, int replyPly, int& replyValue) {
  const Position& pos = worker.position;
  const int from = FromSquare(move), to = ToSquare(move);
  // The quiet-ply rules of IsDrawn (the material ones are the present
  // position's, which a quiet move keeps), and the ply limit, which would
  // evaluate even a reply in check.
  if (pos.board[to] != 0 || !EvaluatesBeforeMaking(worker.eval) || replyPly >= PlyLimit || pos.quietPlyCount + 1 >= 100)
    return false;
  // A position of the line that the reply repeats has marked its bucket.
  if (pos.firstSeen[RepetitionBucket(keyAfter)] != NotSeen) return false;

  // The check test last, as the dearest: a move that checks is extended.
  if (!ReplyStandsPat(EvaluateAfterMove(worker.eval, pos, from, to, 0), replyBeta, replyPly, replyValue) ||
      GivesCheckBeforeMaking(pos, move))
    return false;
  CountNode(worker, replyPly);
  return true;
}

void InitQuiescencePicker(QuiescencePicker& picker, const OrderingTables& tables, Position& pos,
                          const CheckInfo& checks) {
  picker.index = 0;
  picker.position = &pos;
  picker.checks = &checks;
  ResetNodeLegality(picker.legality);
  picker.list.count = 0;
  if (checks.count == 0) {
    picker.stage = GenerateCapturesStage;
    return;
  }

  // In check: every evasion, captures that keep their weight first, then the
  // quiet ones by history, losing captures last.
  MoveList& list = picker.list;
  GenerateEvasions(list, pos, checks);
  if (list.count >= 2) {
    for (int i = 0; i < list.count; ++i) {
      const Move move = list.moves[i];
      const int score = pos.board[ToSquare(move)] != 0 ? CaptureOrderScore(list.scores[i]) : HistoryOrderScore(tables, move);
      list.scores[i] = static_cast<std::int16_t>(score);
    }
  }
  SortMoves(list);
  AppendEndMarker(list);
  picker.stage = EvasionStage;
}

Move NextQuiescenceMove(QuiescencePicker& picker) {
  MoveList& list = picker.list;
  switch (picker.stage) {
    case EvasionStage:
      return list.moves[picker.index++];

    case GenerateCapturesStage:
      picker.stage = GoodCapturesStage;
      GenerateCaptures(list, *picker.position);
      // Losing captures are never searched here: they go before the sort.
      DropNegativeScores(list);
      SortMoves(list);
      [[fallthrough]];

    case GoodCapturesStage:
      return NextGoodCapture(list, picker.index, *picker.position, picker.legality);

    default:
      return NoMove;
  }
}

template <typename Evaluation>
int Quiesce(Worker& worker, int alpha, int beta, int ply) {
  Position& pos = worker.position;
  Evaluation& evaluation = EvaluationOf<Evaluation>(worker);
  // Step 1. Count the node, and let the driver look at the clock and the
  // input every so many nodes.
  CountNode(worker, ply);

  // Step 2. Repetition. A cycle is a draw unless one side checked all the
  // way round, and it is scored before anything else is looked at.
  if (const std::uint32_t flags = RepetitionFlags(pos, 1); flags != 0) return RepetitionScore(flags);

  // Step 3. Draws by the quiet-ply count or by material.
  if (IsDrawn(pos)) return DrawScore;

  // Step 4. Mate-distance pruning: being mated here is the worst there is.
  int best = ply - MateValue;
  if (best >= beta) return best;

  // Step 5. Ply limit, which bounds the recursion.
  if (ply >= PlyLimit) return Evaluate(pos, evaluation);

  // Step 6. Stand pat. A side not in check may decline every capture, so the
  // static evaluation is a lower bound; a side in check has no such choice.
  CheckInfo checks;
  FindCheckersAfterMove(checks, pos);
  if (checks.count == 0) {
    best = Evaluate(pos, evaluation);
    if (best > alpha) {
      if (best >= beta) return best;
      alpha = best;
    }
  }
  return SearchQuiescenceMoves<Evaluation>(worker, alpha, beta, ply, best, checks);
}

template int Quiesce<ClassicEvaluation>(Worker& worker, int alpha, int beta, int ply);
template int Quiesce<StrongEvaluation>(Worker& worker, int alpha, int beta, int ply);
