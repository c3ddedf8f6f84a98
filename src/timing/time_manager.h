#pragma once

// The time manager: the budget of the running search, its clock, what the
// search found that bears on its time (an easy move, a falling score), and
// the rules that turn these into stops. The search asks it two questions:
// "stop after this iteration?" and, at every periodic check, "stop now?";
// it orders the answers among its other stop rules and reports them.

#include "timing/budget.h"
#include "timing/stopwatch.h"

struct TimeManager {
  TimeBudget budget;
  Stopwatch stopwatch;
  double elapsed;      // seconds, as last read from the stopwatch
  bool easyMove;       // the easy-move test found one clearly best move
  // The last principal variation of this iteration fell a margin below the
  // previous iteration's score.
  bool scoreDropped;
  // scoreDropped at the end of the previous iteration; kept from one search
  // to the next until the second iteration ends.
  bool scoreDroppedBefore;
  int previousScore;   // the best score at the end of the previous iteration
  // The strong style: on a clock, the target follows how often the best
  // move changed, counted in `bestMoveChanges` with each earlier iteration
  // weighing half the next.
  bool followsBestMoveChanges;
  double bestMoveChanges;
};

// A search starts: the budget is taken, the clock starts from 0, and what
// the last search found is forgotten but for its falling score.
void StartTimeManager(TimeManager& time, const TimeBudget& budget, bool followsBestMoveChanges);
// Reads the clock into `elapsed`.
void ReadClock(TimeManager& time);

// Whether the budget can use an easy move: only a clock with a time can.
bool WantsEasyMove(const TimeManager& time);
// The easy-move test's finding from the scores of its two best root moves.
void OnEasyMoveTest(TimeManager& time, int bestScore, int secondScore);
// A new best move is coming, or a new easy-move test: the easy move found
// before is void.
void ForgetEasyMove(TimeManager& time);
// The score of a new principal variation of an iteration searched deeper
// than 1: true when it fell a margin below the previous iteration's, which
// also voids an easy move.
bool OnPrincipalVariationScore(TimeManager& time, int score);
// The best root move of an iteration is another move than before.
void OnBestMoveChange(TimeManager& time);
void OnIterationStart(TimeManager& time);
// The iteration ended with `bestScore`; its falling score is kept as the
// previous iteration's when `keepDrop` (from the second iteration on, with
// the `usebad` switch).
void OnIterationEnd(TimeManager& time, int bestScore, bool keepDrop);

// The normal time for this move as the search stands: the budget's target,
// which the strong style stretches or shrinks by the best move's changes
// (never beyond the ceiling).
double TargetTime(const TimeManager& time);

// "Stop after this iteration?", rule by rule, for the search to order:
// "stop for time limit 1": the target is reached, unless a score that fell
// in the last iteration earns more time on a clock.
bool TargetReachedAfterIteration(const TimeManager& time);
// "find easy": an easy move once a fifth of the target is spent (`useeasy`).
bool EasyMoveStops(const TimeManager& time, bool useeasy);
// "find early": three fifths of the target spent with a steady score (`useearly`).
bool EarlyStopStops(const TimeManager& time, bool useearly);

// "Stop now?": the rules of every periodic check, and which of them fire.
struct PeriodicTimeStops {
  bool maxTimeReached;     // "stop for time limit 2": the ceiling of a clock
  // "stop for time limit 1": the target, unless a falling score on a clock
  // earns more time.
  bool targetTimeReached;
};
PeriodicTimeStops StopNow(const TimeManager& time);
