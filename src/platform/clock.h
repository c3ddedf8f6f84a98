#pragma once

// Clocks and the idle sleep of the operating system.

#include <cstdint>

// Milliseconds of real time since the process started, monotonic.
std::int32_t ProcessClockMilliseconds();
// Seconds of processor time the process has used, on all its threads.
double ProcessorSeconds();
// Wall-clock time in seconds, for seeding the random generator.
std::uint32_t WallClockSeconds();
// Wall-clock time in microseconds, for seeds that differ within a second.
std::uint64_t WallClockMicroseconds();
// Sleeps for 1 millisecond.
void IdleSleep();
