#include "timing/clock.h"

#include <cmath>

#include "platform/clock.h"

namespace {

constexpr int IncrementMovesToGo = 20;    // moves assumed left when the clock gives an increment
// Moves assumed left in sudden death ("increment 0", no moves-to-go count):
// more than with an increment, since no move gives time back.
constexpr int SuddenDeathMovesToGo = 50;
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

double ClockReserve(double time) { return std::fmax(MinimumReserve, ReserveShare * time); }

void SetTimeBudget(TimeBudget& budget, double time, int movesToGo, double increment, double overhead) {
  const bool suddenDeath = increment == 0 && movesToGo < 0;
  if (increment < 0) {
    increment = 0;
  } else {
    movesToGo = suddenDeath ? SuddenDeathMovesToGo : IncrementMovesToGo;
    budget.clockMode = true;
  }
  if (time <= 0) return;

  // No budget may reach the end of the clock: the reserve stays on it.
  const double available = std::fmax(time - ClockReserve(time), 0.0);
  if (movesToGo > 0) {
    budget.clockMode = true;
    // In sudden death every planned move also pays the overhead, so the
    // clock falls geometrically and always holds the overhead of the moves
    // still planned; with an increment, only this move pays it.
    const double plannedOverhead = suddenDeath ? overhead * movesToGo : 0.0;
    const double total = std::fmax(time + (movesToGo - 1) * increment - plannedOverhead, 0.0);
    budget.targetTime = std::fmin(total / movesToGo, available);
    budget.maxTime = std::fmax(total * MaxTimeShareOfTotal, budget.targetTime);
    budget.maxTime = std::fmin(budget.maxTime, available);
    budget.maxTime = std::fmin(budget.maxTime, budget.targetTime * MaxTimeOverTarget);
    if (increment > 0) {
      budget.targetTime = std::fmax(budget.targetTime - overhead, 0.0);
      budget.maxTime = std::fmax(budget.maxTime - overhead, budget.targetTime);
    }
  } else {
    budget.targetTime = available;  // a fixed time for this move
  }
  budget.timeLimited = true;
}

void SetEmptyClock(TimeBudget& budget) {
  // Not a shared clock: no easy-move test, and no falling score earns time.
  budget.clockMode = false;
  budget.timeLimited = true;
  budget.targetTime = 0.0;
  budget.maxTime = 0.0;
}

bool IterationTimeRuleFires(const TimeBudget& budget, double elapsed, bool scoreDroppedBefore) {
  // On a clock, a score that fell in the last iteration earns more time.
  return budget.timeLimited && elapsed >= budget.targetTime && !(budget.clockMode && scoreDroppedBefore);
}

// The easy-move and early-stop rules share out targetTime. An increment
// without a time turns clockMode on but sets no fresh targetTime, so they
// also ask for timeLimited: a stale target from an earlier "go" never counts.
bool EasyMoveRuleFires(const TimeBudget& budget, double elapsed, bool easyMove, bool useeasy) {
  return useeasy && budget.clockMode && budget.timeLimited && easyMove && elapsed > EasyMoveShare * budget.targetTime;
}

bool EarlyStopRuleFires(const TimeBudget& budget, double elapsed, bool scoreDroppedBefore, bool useearly) {
  return useearly && budget.clockMode && budget.timeLimited && !scoreDroppedBefore &&
         elapsed > EarlyStopShare * budget.targetTime;
}

PeriodicTimeStops PeriodicTimeRules(const TimeBudget& budget, double elapsed, bool scoreFalling) {
  PeriodicTimeStops stops;
  stops.maxTimeReached = budget.timeLimited && budget.clockMode && elapsed >= budget.maxTime;
  stops.targetTimeReached =
      budget.timeLimited && elapsed >= budget.targetTime && !(budget.clockMode && scoreFalling);
  return stops;
}
