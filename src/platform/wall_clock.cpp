// The wall clock, the same on every operating system.

#include "platform/clock.h"

#include <chrono>
#include <ctime>

std::uint32_t WallClockSeconds() { return static_cast<std::uint32_t>(std::time(nullptr)); }

std::uint64_t WallClockMicroseconds() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}
