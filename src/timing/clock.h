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

// Refreshes elapsed, nps and cpuLoad of the search state.
void UpdateSearchStats();
// The seconds of a clock showing `time` that no budget may use: the larger
// of 30 ms and 2% of the time.
double ClockReserve(double time);
// From the "go" values (-1 where not given): sets clockMode, timeLimited,
// targetTime and maxTime of the search limits. Neither budget reaches into
// the clock's reserve.
void SetTimeBudget(double time, int movesToGo, double increment);
// A clock with nothing left on it (a time of 0 or less, or clock words
// without a time): a budget of 0 s, so that the search answers after its
// first iteration, or at its first periodic check.
void SetEmptyClock();

// The time rules between iterations; the driver applies them among its other
// stop rules, in its own order, and prints their lines.
bool IterationTimeRuleFires();  // "stop for time limit 1"
bool EasyMoveRuleFires();       // "find easy"
bool EarlyStopRuleFires();      // "find early"
// The time rules of every periodic check: each that fires sets stopDecided
// and prints its line. Once a stop is decided they stay silent.
void ApplyPeriodicTimeRules();
