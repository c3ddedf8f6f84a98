#pragma once

// The search's stopwatch: real time from the start of a search, and the
// processor time the process spent meanwhile.

#include <cstdint>

struct Stopwatch {
  double clockStart;      // seconds, process clock
  double processorStart;  // seconds of processor time the process had used
  bool running;
};

void ResetStopwatch(Stopwatch& watch);
void StartStopwatch(Stopwatch& watch);
double ClockElapsed(const Stopwatch& watch);  // 0 when not running, never negative
// The processor time of the process since the start over the real time, per
// thread of the search: 1 when each kept a processor busy. 0 when not
// running or before any time has passed.
double ProcessorLoad(const Stopwatch& watch, int threads);
// Seconds from a start reading (in seconds) to a later reading of a 32-bit
// millisecond counter: right across a wrap of the counter, 0 when it went back.
double SecondsSince(double startSeconds, std::uint32_t nowMilliseconds);
