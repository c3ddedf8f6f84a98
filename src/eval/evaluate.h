#pragma once

// Static evaluation: the difference of the two incrementally kept material
// sums, from the side to move's point of view, optionally refined by the
// endgame recogniser (the `useendgame` switch).

#include "board/position.h"

// Set true at the start of every search; cleared by the recogniser. The
// search tries null moves only while it is true.
extern bool nullMoveAllowed;
// Set when the recogniser, run on the root, fires a rule that makes the rest
// of the search leave it out.
extern bool endgameRecognizedAtRoot;

// The `useendgame` switch: whether the recogniser refines the evaluation.
extern bool useendgame;

// Whether Evaluate is the material difference alone: the recogniser is off,
// or left out for the rest of the search.
inline bool EvaluationIsMaterial() { return !useendgame || endgameRecognizedAtRoot; }

// The window is accepted and not used.
int Evaluate(const Position& pos, int alpha, int beta);
