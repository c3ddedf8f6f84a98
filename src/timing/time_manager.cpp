#include "timing/time_manager.h"

#include <cmath>

namespace {

constexpr double EasyMoveShare = 0.2;   // of targetTime
constexpr double EarlyStopShare = 0.6;  // of targetTime
// The easy-move test's best move must lead the second by this much.
constexpr int EasyMoveMargin = 50;
// A principal-variation line this far below the previous iteration is bad news.
constexpr int BadScoreDrop = 20;
// The strong style's target: this share of the budget's while the best
// move stays, one more share for each change, at most MaxTargetStretch.
constexpr double SteadyMoveShare = 0.85;
constexpr double ShareOfAChange = 1.0;
constexpr double MaxTargetStretch = 2.0;

}  // namespace

void StartTimeManager(TimeManager& time, const TimeBudget& budget, bool followsBestMoveChanges) {
  time.budget = budget;
  time.followsBestMoveChanges = followsBestMoveChanges;
  time.bestMoveChanges = 0.0;
  time.elapsed = 0.0;
  time.easyMove = false;
  time.previousScore = 0;
  ResetStopwatch(time.stopwatch);
  StartStopwatch(time.stopwatch);
}

void ReadClock(TimeManager& time) { time.elapsed = ClockElapsed(time.stopwatch); }

bool WantsEasyMove(const TimeManager& time) { return time.budget.clockMode && time.budget.timeLimited; }

void OnEasyMoveTest(TimeManager& time, int bestScore, int secondScore) {
  if (bestScore >= secondScore + EasyMoveMargin) time.easyMove = true;
}

void ForgetEasyMove(TimeManager& time) { time.easyMove = false; }

bool OnPrincipalVariationScore(TimeManager& time, int score) {
  const bool dropped = score <= time.previousScore - BadScoreDrop;
  time.scoreDropped = dropped;
  if (dropped) time.easyMove = false;
  return dropped;
}

void OnBestMoveChange(TimeManager& time) { time.bestMoveChanges += 1.0; }

void OnIterationStart(TimeManager& time) {
  time.scoreDropped = false;
  time.bestMoveChanges *= 0.5;
}

void OnIterationEnd(TimeManager& time, int bestScore, bool keepDrop) {
  if (keepDrop) {
    time.scoreDroppedBefore = time.scoreDropped;
    time.scoreDropped = false;
  }
  time.previousScore = bestScore;
}

double TargetTime(const TimeManager& time) {
  const TimeBudget& budget = time.budget;
  if (!time.followsBestMoveChanges || !budget.clockMode) return budget.targetTime;
  const double stretch = std::fmin(SteadyMoveShare + ShareOfAChange * time.bestMoveChanges, MaxTargetStretch);
  return std::fmin(budget.targetTime * stretch, std::fmax(budget.maxTime, budget.targetTime));
}

bool TargetReachedAfterIteration(const TimeManager& time) {
  const TimeBudget& budget = time.budget;
  // On a clock, a score that fell in the last iteration earns more time.
  return budget.timeLimited && time.elapsed >= TargetTime(time) && !(budget.clockMode && time.scoreDroppedBefore);
}

// The easy-move and early-stop rules share out targetTime. An increment
// without a time turns clockMode on but sets no fresh targetTime, so they
// also ask for timeLimited: a stale target from an earlier "go" never counts.
bool EasyMoveStops(const TimeManager& time, bool useeasy) {
  return useeasy && WantsEasyMove(time) && time.easyMove && time.elapsed > EasyMoveShare * TargetTime(time);
}

bool EarlyStopStops(const TimeManager& time, bool useearly) {
  return useearly && WantsEasyMove(time) && !time.scoreDroppedBefore &&
         time.elapsed > EarlyStopShare * TargetTime(time);
}

PeriodicTimeStops StopNow(const TimeManager& time) {
  const TimeBudget& budget = time.budget;
  const bool scoreFalling = time.scoreDropped || time.scoreDroppedBefore;
  PeriodicTimeStops stops;
  stops.maxTimeReached = budget.timeLimited && budget.clockMode && time.elapsed >= budget.maxTime;
  stops.targetTimeReached =
      budget.timeLimited && time.elapsed >= TargetTime(time) && !(budget.clockMode && scoreFalling);
  return stops;
}
