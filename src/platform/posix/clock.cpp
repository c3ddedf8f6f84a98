// Clocks and the idle sleep on POSIX systems.

#include "platform/clock.h"

#include <ctime>

namespace {

std::int64_t MonotonicMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Taken while the program's statics are initialised, before main runs.
const std::int64_t processStart = MonotonicMilliseconds();

}  // namespace

double ProcessorSeconds() {
  timespec used{};
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used) != 0) return 0.0;
  return static_cast<double>(used.tv_sec) + used.tv_nsec * 1e-9;
}

std::int32_t ProcessClockMilliseconds() { return static_cast<std::int32_t>(MonotonicMilliseconds() - processStart); }

void IdleSleep() {
  timespec pause{0, 1000000};
  nanosleep(&pause, nullptr);
}
