#include "timing/budget.h"

#include <cmath>

namespace {

constexpr int IncrementMovesToGo = 20;    // moves assumed left when the clock gives an increment
// Moves assumed left in sudden death ("increment 0", no moves-to-go count):
// more than with an increment, since no move gives time back.
constexpr int SuddenDeathMovesToGo = 50;
constexpr double MaxTimeShareOfTotal = 0.5;
constexpr double MaxTimeOverTarget = 2.5;
// The reserve kept back from every clock: the answer must reach the front end
// before its flag falls, and the last periodic check, the final lines and the
// pipe all take a little time.
constexpr double MinimumReserve = 0.030;  // seconds
constexpr double ReserveShare = 0.02;     // of the time on the clock
}  // namespace

double ClockReserve(double time) { return std::fmax(MinimumReserve, ReserveShare * time); }

void SetTimeBudget(TimeBudget& budget, double time, int movesToGo, double increment, double overhead,
                   double searchShareKept) {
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
      const double paid = std::fmin(overhead, budget.targetTime * (1.0 - searchShareKept));
      budget.targetTime -= paid;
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
