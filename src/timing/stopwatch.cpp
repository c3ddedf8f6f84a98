#include "timing/stopwatch.h"

#include <cmath>

#include "platform/clock.h"

double SecondsSince(double startSeconds, std::uint32_t nowMilliseconds) {
  // Differences of 32-bit counts are taken modulo 2^32, so a wrap between
  // the readings still gives the right span; a step back shows as negative.
  const auto start = static_cast<std::uint32_t>(std::llround(startSeconds * 1000.0));
  const auto span = static_cast<std::int32_t>(nowMilliseconds - start);
  return span > 0 ? span * 0.001 : 0.0;
}

void ResetStopwatch(Stopwatch& watch) { watch = Stopwatch{0.0, 0.0, false}; }

void StartStopwatch(Stopwatch& watch) {
  watch.running = true;
  watch.clockStart = ProcessClockMilliseconds() * 0.001;
  watch.processorStart = ProcessorSeconds();
}

double ClockElapsed(const Stopwatch& watch) {
  return watch.running ? SecondsSince(watch.clockStart, static_cast<std::uint32_t>(ProcessClockMilliseconds()))
                       : 0.0;
}

double ProcessorLoad(const Stopwatch& watch, int threads) {
  const double elapsed = ClockElapsed(watch);
  if (elapsed <= 0.0 || threads < 1) return 0.0;
  const double used = ProcessorSeconds() - watch.processorStart;
  if (used <= 0.0) return 0.0;
  return std::fmin(used / (elapsed * threads), 1.0);
}
