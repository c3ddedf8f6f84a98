/*
 * Sets a window around the previous score and, after a result outside it, moves the failing side
 * past that result. The step lives in the window itself, so one window must serve all re-searches
 * of an iteration.
 */
#include "search/aspiration.h"

#include <cstdlib>

#include "board/score.h"

AspirationWindow OpenWindow(SearchStyle style, int depth, bool hasPreviousScore, int previousScore) {
  if (style != SearchStyle::Strong || depth < AspirationDepth || !hasPreviousScore ||
      std::abs(previousScore) >= MateThreshold)
    return {-MateValue, MateValue, AspirationDelta};
  AspirationWindow window{previousScore - AspirationDelta, previousScore + AspirationDelta, AspirationDelta};
  // A window whose side would reach the mate scores leaves that side open.
  if (window.alpha <= -MateThreshold) window.alpha = -MateValue;
  if (window.beta >= MateThreshold) window.beta = MateValue;
  return window;
}

bool WidenWindow(AspirationWindow& window, int score) {
  const bool failedLow = FailsLow(score, window.alpha);
  const bool failedHigh = FailsHigh(score, window.beta);
  if (!failedLow && !failedHigh) return false;
  // The step grows by half before it is used: 20, 30, 45, 67. From 80..120, a score of 70 gives
  // alpha 70 - 30 = 40 and leaves beta at 120.
  window.delta += window.delta / 2;
  if (failedLow) {
    window.alpha = score - window.delta;
    if (window.alpha <= -MateThreshold) window.alpha = -MateValue;
  } else {
    window.beta = score + window.delta;
    if (window.beta >= MateThreshold) window.beta = MateValue;
  }
  return true;
}
