#pragma once

// The search's stopwatch and the time budget. Both clocks measure real time.

#include <cstdint>

struct Stopwatch {
  double tickStart;   // seconds, tick clock
  double clockStart;  // seconds, process clock
  bool running;
};

void ResetStopwatch(Stopwatch& watch);
void StartStopwatch(Stopwatch& watch);
double TickElapsed(const Stopwatch& watch);   // 0 when not running, never negative
double ClockElapsed(const Stopwatch& watch);  // 0 when not running, never negative
double CpuLoad(const Stopwatch& watch);       // 0..1
// Seconds from a start reading (in seconds) to a later reading of a 32-bit
// millisecond counter: right across a wrap of the counter, 0 when it went back.
double SecondsSince(double startSeconds, std::uint32_t nowMilliseconds);

// How long a search may think. Set from the "go" values; read by the time
// rules, which the search applies.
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
// move, an increment takes it off this move's budget.
void SetTimeBudget(TimeBudget& budget, double time, int movesToGo, double increment, double overhead);
// A clock with nothing left on it (a time of 0 or less, or clock words
// without a time): a budget of 0 s, so that the search answers after its
// first iteration, or at its first periodic check.
void SetEmptyClock(TimeBudget& budget);

// The time rules between iterations, given the seconds searched so far; the
// search applies them among its other stop rules, in its own order, and
// prints their lines. scoreDroppedBefore: the score fell in the previous
// iteration; easyMove: the easy-move test found a clear best move; useeasy
// and useearly: the switches of the two rules.
// "stop for time limit 1"
bool IterationTimeRuleFires(const TimeBudget& budget, double elapsed, bool scoreDroppedBefore);
// "find easy"
bool EasyMoveRuleFires(const TimeBudget& budget, double elapsed, bool easyMove, bool useeasy);
// "find early"
bool EarlyStopRuleFires(const TimeBudget& budget, double elapsed, bool scoreDroppedBefore, bool useearly);

// The time rules of every periodic check, and which of them fire.
struct PeriodicTimeStops {
  bool maxTimeReached;     // "stop for time limit 2": the ceiling of a clock
  // "stop for time limit 1": the target, unless a falling score on a clock
  // earns more time.
  bool targetTimeReached;
};
// scoreFalling: the score fell in this iteration or in the previous one.
PeriodicTimeStops PeriodicTimeRules(const TimeBudget& budget, double elapsed, bool scoreFalling);
