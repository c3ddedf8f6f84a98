#include "timing/clock.h"

#include <cmath>

#include "platform/clock.h"
#include "platform/output.h"
#include "search/driver.h"
#include "search/limits.h"
#include "search/switches.h"

namespace {

constexpr double StatsWarmUp = 1.0;       // seconds before nodes per second is computed
constexpr int IncrementMovesToGo = 20;    // moves assumed left when the clock gives an increment
constexpr double MaxTimeShareOfTotal = 0.5;
constexpr double MaxTimeOverTarget = 2.5;
constexpr double EasyMoveShare = 0.2;     // of targetTime
constexpr double EarlyStopShare = 0.6;    // of targetTime
// The reserve kept back from every clock: the answer must reach the front end
// before its flag falls, and the last periodic check, the final lines and the
// pipe all take a little time.
constexpr double MinimumReserve = 0.030;  // seconds
constexpr double ReserveShare = 0.02;     // of the time on the clock

}  // namespace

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
  watch.tickStart = TickCountMilliseconds() * 0.001;
  watch.clockStart = ProcessClockMilliseconds() * 0.001;
}

double TickElapsed(const Stopwatch& watch) {
  return watch.running ? SecondsSince(watch.tickStart, TickCountMilliseconds()) : 0.0;
}

double ClockElapsed(const Stopwatch& watch) {
  return watch.running ? SecondsSince(watch.clockStart, static_cast<std::uint32_t>(ProcessClockMilliseconds()))
                       : 0.0;
}

double CpuLoad(const Stopwatch& watch) {
  const double tick = TickElapsed(watch);
  const double clock = ClockElapsed(watch);
  if (tick <= 0.0 || clock <= 0.0) return 0.0;
  return clock < tick ? clock / tick : 1.0;
}

void UpdateSearchStats() {
  SearchState& state = searchState;
  state.elapsed = ClockElapsed(state.stopwatch);
  state.nps = state.elapsed >= StatsWarmUp ? double(state.nodes) / state.elapsed : 0.0;
  state.cpuLoad = CpuLoad(state.stopwatch);
}

double ClockReserve(double time) { return std::fmax(MinimumReserve, ReserveShare * time); }

void SetTimeBudget(double time, int movesToGo, double increment) {
  SearchLimits& limits = searchLimits;
  if (increment < 0) {
    increment = 0;
  } else {
    movesToGo = IncrementMovesToGo;
    limits.clockMode = true;
  }
  if (time <= 0) return;

  // No budget may reach the end of the clock: the reserve stays on it.
  const double available = std::fmax(time - ClockReserve(time), 0.0);
  if (movesToGo > 0) {
    limits.clockMode = true;
    const double total = time + (movesToGo - 1) * increment;
    limits.targetTime = std::fmin(total / movesToGo, available);
    limits.maxTime = std::fmax(total * MaxTimeShareOfTotal, limits.targetTime);
    limits.maxTime = std::fmin(limits.maxTime, available);
    limits.maxTime = std::fmin(limits.maxTime, limits.targetTime * MaxTimeOverTarget);
  } else {
    limits.targetTime = available;  // a fixed time for this move
  }
  limits.timeLimited = true;
}

void SetEmptyClock() {
  SearchLimits& limits = searchLimits;
  // Not a shared clock: no easy-move test, and no falling score earns time.
  limits.clockMode = false;
  limits.timeLimited = true;
  limits.targetTime = 0.0;
  limits.maxTime = 0.0;
}

bool IterationTimeRuleFires() {
  // On a clock, a score that fell in the last iteration earns more time.
  const SearchLimits& limits = searchLimits;
  return limits.timeLimited && searchState.elapsed >= limits.targetTime &&
         !(limits.clockMode && searchState.scoreDroppedBefore);
}

// The easy-move and early-stop rules share out targetTime. An increment
// without a time turns clockMode on but sets no fresh targetTime, so they
// also ask for timeLimited: a stale target from an earlier "go" never counts.
bool EasyMoveRuleFires() {
  const SearchLimits& limits = searchLimits;
  return switches.useeasy && limits.clockMode && limits.timeLimited && searchState.easyMove &&
         searchState.elapsed > EasyMoveShare * limits.targetTime;
}

bool EarlyStopRuleFires() {
  const SearchLimits& limits = searchLimits;
  return switches.useearly && limits.clockMode && limits.timeLimited && !searchState.scoreDroppedBefore &&
         searchState.elapsed > EarlyStopShare * limits.targetTime;
}

void ApplyPeriodicTimeRules() {
  const SearchLimits& limits = searchLimits;
  SearchState& state = searchState;
  // A stop already decided is not decided again: a search that waits for
  // "ponderhit" or "stop" would otherwise repeat the line at every check.
  if (state.stopDecided) return;
  if (limits.timeLimited && limits.clockMode && state.elapsed >= limits.maxTime) {
    WriteLine("stop for time limit 2");
    state.stopDecided = true;
  }
  const bool scoreFalling = state.scoreDropped || state.scoreDroppedBefore;
  if (limits.timeLimited && state.elapsed >= limits.targetTime && !(limits.clockMode && scoreFalling)) {
    WriteLine("stop for time limit 1");
    state.stopDecided = true;
  }
}
