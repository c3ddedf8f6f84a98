#include "timing/time_manager.h"

namespace {

constexpr double EasyMoveShare = 0.2;   // of targetTime
constexpr double EarlyStopShare = 0.6;  // of targetTime
// The easy-move test's best move must lead the second by this much.
constexpr int EasyMoveMargin = 50;
// A principal-variation line this far below the previous iteration is bad news.
constexpr int BadScoreDrop = 20;

}  // namespace

void StartTimeManager(TimeManager& time, const TimeBudget& budget) {
  time.budget = budget;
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

void OnIterationStart(TimeManager& time) { time.scoreDropped = false; }

void OnIterationEnd(TimeManager& time, int bestScore, bool keepDrop) {
  if (keepDrop) {
    time.scoreDroppedBefore = time.scoreDropped;
    time.scoreDropped = false;
  }
  time.previousScore = bestScore;
}

bool TargetReachedAfterIteration(const TimeManager& time) {
  const TimeBudget& budget = time.budget;
  // On a clock, a score that fell in the last iteration earns more time.
  return budget.timeLimited && time.elapsed >= budget.targetTime && !(budget.clockMode && time.scoreDroppedBefore);
}

// The easy-move and early-stop rules share out targetTime. An increment
// without a time turns clockMode on but sets no fresh targetTime, so they
// also ask for timeLimited: a stale target from an earlier "go" never counts.
bool EasyMoveStops(const TimeManager& time, bool useeasy) {
  return useeasy && WantsEasyMove(time) && time.easyMove && time.elapsed > EasyMoveShare * time.budget.targetTime;
}

bool EarlyStopStops(const TimeManager& time, bool useearly) {
  return useearly && WantsEasyMove(time) && !time.scoreDroppedBefore &&
         time.elapsed > EarlyStopShare * time.budget.targetTime;
}

PeriodicTimeStops StopNow(const TimeManager& time) {
  const TimeBudget& budget = time.budget;
  const bool scoreFalling = time.scoreDropped || time.scoreDroppedBefore;
  PeriodicTimeStops stops;
  stops.maxTimeReached = budget.timeLimited && budget.clockMode && time.elapsed >= budget.maxTime;
  stops.targetTimeReached =
      budget.timeLimited && time.elapsed >= budget.targetTime && !(budget.clockMode && scoreFalling);
  return stops;
}
