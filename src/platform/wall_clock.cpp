// The wall clock, the same on every operating system.

#include "platform/clock.h"

#include <ctime>

std::uint32_t WallClockSeconds() { return static_cast<std::uint32_t>(std::time(nullptr)); }
