// Clocks and the idle sleep on Windows.

#include "platform/clock.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

std::int64_t PerformanceCounterMilliseconds() {
  LARGE_INTEGER count;
  LARGE_INTEGER frequency;
  QueryPerformanceCounter(&count);
  QueryPerformanceFrequency(&frequency);
  // Whole seconds first, so that the product cannot overflow.
  return count.QuadPart / frequency.QuadPart * 1000 + count.QuadPart % frequency.QuadPart * 1000 / frequency.QuadPart;
}

// Taken while the program's statics are initialised, before main runs.
const std::int64_t processStart = PerformanceCounterMilliseconds();

}  // namespace

double ProcessorSeconds() {
  FILETIME creation, exit, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user)) return 0.0;
  // Both in units of 100 ns.
  const auto ticks = [](const FILETIME& time) {
    return static_cast<double>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
  };
  return (ticks(kernel) + ticks(user)) * 1e-7;
}

std::int32_t ProcessClockMilliseconds() {
  return static_cast<std::int32_t>(PerformanceCounterMilliseconds() - processStart);
}

void IdleSleep() { Sleep(1); }
