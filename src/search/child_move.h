#pragma once

// The move a search makes to search a child, and its unmake: the board's,
// and the update of the worker's evaluation, which keeps its own terms.

#include "board/makemove.h"
#include "eval/evaluation.h"
#include "search/worker.h"

struct ChildUndo {
  UndoRecord board;
  EvaluationUndo evaluation;
};

// `keyAfter` must be KeyAfterMove(worker.position, move).
[[gnu::always_inline]] inline void MakeChildMove(Worker& worker, Move move, ZobristKey keyAfter, ChildUndo& undo) {
  MoveEvaluation(worker.eval, worker.position, move, undo.evaluation);
  MakeMove(worker.position, move, keyAfter, undo.board);
}
[[gnu::always_inline]] inline void MakeChildMove(Worker& worker, Move move, ChildUndo& undo) {
  MoveEvaluation(worker.eval, worker.position, move, undo.evaluation);
  MakeMove(worker.position, move, undo.board);
}

[[gnu::always_inline]] inline void UnmakeChildMove(Worker& worker, Move move, const ChildUndo& undo) {
  UnmakeMove(worker.position, move, undo.board);
  UnmoveEvaluation(worker.eval, undo.evaluation);
}
