#pragma once

// The move a search makes to search a child, and its unmake: the board's,
// and the update of the evaluation of the search's style, which keeps its
// own terms. The undo record's type names the evaluation: `ChildUndo` for
// the classic search, `StrongChildUndo` for the strong one.

#include <type_traits>

#include "board/makemove.h"
#include "eval/evaluation.h"
#include "search/worker.h"

template <typename Evaluation>
struct ChildUndoOf {
  UndoRecord board;
  typename Evaluation::Undo evaluation;
};
using ChildUndo = ChildUndoOf<ClassicEvaluation>;
using StrongChildUndo = ChildUndoOf<StrongEvaluation>;

// The worker's state of that evaluation.
template <typename Evaluation>
[[gnu::always_inline]] inline Evaluation& EvaluationOf(Worker& worker) {
  if constexpr (std::is_same_v<Evaluation, StrongEvaluation>)
    return worker.network;
  else
    return worker.eval;
}

// `keyAfter` must be KeyAfterMove(worker.position, move).
template <typename Evaluation>
[[gnu::always_inline]] inline void MakeChildMove(Worker& worker, Move move, ZobristKey keyAfter,
                                                 ChildUndoOf<Evaluation>& undo) {
  MoveEvaluation(EvaluationOf<Evaluation>(worker), worker.position, move, undo.evaluation);
  MakeMove(worker.position, move, keyAfter, undo.board);
}
template <typename Evaluation>
[[gnu::always_inline]] inline void MakeChildMove(Worker& worker, Move move, ChildUndoOf<Evaluation>& undo) {
  MoveEvaluation(EvaluationOf<Evaluation>(worker), worker.position, move, undo.evaluation);
  MakeMove(worker.position, move, undo.board);
}

template <typename Evaluation>
[[gnu::always_inline]] inline void UnmakeChildMove(Worker& worker, Move move, const ChildUndoOf<Evaluation>& undo) {
  UnmakeMove(worker.position, move, undo.board);
  UnmoveEvaluation(EvaluationOf<Evaluation>(worker), undo.evaluation);
}
