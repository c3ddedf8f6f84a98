#pragma once

// The evaluation as the search sees it. An evaluation is a record of what one
// search worker keeps for it (owned by the worker) and the free functions
// below, overloaded on that record; the search calls nothing else of it. What it keeps incrementally follows the worker's position
// through the search's make and unmake of a child (search/child_move.h), so
// the board carries no term of any evaluation.
//
// Another evaluation is a folder of its own under eval/ with its record and
// these functions; the aliases below are the switches that hand one to each
// style's search.

#include <concepts>
#include <utility>

#include "board/position.h"
#include "eval/evaluate.h"
#include "eval/network/network_evaluation.h"

template <typename State>
concept SearchEvaluation = requires(State& state, const Position& pos, Move move, typename State::Undo& undo) {
  // Its terms computed from scratch for a position the search takes over
  // (a search's root, a position a test sets up, the game position).
  TakePosition(state, pos);
  // The start of a search on its root: the terms and whatever the evaluation
  // decides once per search.
  StartSearchEvaluation(state, pos);
  // Around the board's make and unmake of `move`, the first with the move
  // not yet made, the second after it is taken back.
  MoveEvaluation(state, pos, move, undo);
  UnmoveEvaluation(state, std::as_const(undo));
  // The score for the side to move.
  { Evaluate(pos, state) } -> std::same_as<int>;
  // Whether, while the state stays as it is, EvaluateAfterMove gives what
  // Evaluate would give after the move from `from` to `to` taking the piece
  // of the slot (0 for none), without the move being made.
  { EvaluatesBeforeMaking(std::as_const(state)) } -> std::same_as<bool>;
  { EvaluateAfterMove(std::as_const(state), pos, 0, 0, 0) } -> std::same_as<int>;
  // Whether the search may try a null move.
  { AllowsNullMove(std::as_const(state)) } -> std::same_as<bool>;
};

// The evaluation of each style's search: the material one of the Parts for
// `classic`, the network for `strong`.
using ClassicEvaluation = MaterialEvaluation;
using StrongEvaluation = NetworkEvaluation;
static_assert(SearchEvaluation<ClassicEvaluation>);
static_assert(SearchEvaluation<StrongEvaluation>);
