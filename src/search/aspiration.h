#pragma once

// Aspiration windows of the strong style: from a few plies on, an iteration
// searches a window around the score of the iteration before, and a score
// outside it (a bound) is searched again with that side widened, by a step
// that grows with each fail, until the score falls inside. A narrow window
// cuts off sooner; the last iteration's score is usually close.

#include "board/score.h"
#include "search/style.h"

// The shallowest iteration with a window, and its first half-width.
constexpr int AspirationDepth = 5;
constexpr int AspirationDelta = 20;

struct AspirationWindow {
  int alpha;
  int beta;
  int delta;  // the next widening of a failing side
};

// Whether a score lies beyond a side of the window: never beyond a side
// open in full, which only a perpetual check's score (±3001) can reach.
constexpr bool FailsLow(int score, int alpha) { return score <= alpha && alpha > -MateValue; }
constexpr bool FailsHigh(int score, int beta) { return score >= beta && beta < MateValue; }

// The window of an iteration: full in the classic style, before
// AspirationDepth, without an earlier score, and around a mate score.
AspirationWindow OpenWindow(SearchStyle style, int depth, bool hasPreviousScore, int previousScore);
// After a search of `window` that returned `score`: false when the score is
// inside it; otherwise true, with the failing side moved past the score by
// the step, and the step grown. A side that reaches the mate scores is
// opened in full.
bool WidenWindow(AspirationWindow& window, int score);
