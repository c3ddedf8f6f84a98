#pragma once

// The time budget of a move: built from the clock words of "go" and what
// every move costs beyond the search, and owned by the time manager while
// the search runs.

// How long a search may think, as "go" asked.
struct TimeBudget {
  bool timeLimited;
  double targetTime;  // seconds: the normal time for this move
  double maxTime;     // seconds: the ceiling that applies in clockMode
  bool clockMode;     // the time comes from a clock shared by several moves
};

// The seconds of a clock showing `time` that no budget may use: the larger
// of 30 ms and 2% of the time.
double ClockReserve(double time);
// From the "go" values (-1 where not given): sets clockMode, timeLimited,
// targetTime and maxTime of the budget. Neither budget reaches into the
// clock's reserve. `overhead` is what every move costs beyond the search (an
// adapter, the pipes), in seconds: sudden death keeps it for every planned
// move, an increment takes it off this move's budget, but leaves the search
// `searchShareKept` of its share (the ceiling still keeps the whole overhead).
void SetTimeBudget(TimeBudget& budget, double time, int movesToGo, double increment, double overhead,
                   double searchShareKept = 0);
// The strong style's `searchShareKept`: at a very short increment (2 s +
// 0.02) a 100 ms overhead is more than the whole share, and a search that
// paid it all would answer without searching, move after move. The classic
// style pays the whole overhead.
constexpr double StrongSearchShareKept = 0.4;
// A clock with nothing left on it (a time of 0 or less, or clock words
// without a time): a budget of 0 s, so that the search answers after its
// first iteration, or at its first periodic check.
void SetEmptyClock(TimeBudget& budget);
