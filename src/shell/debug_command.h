#pragma once

// "debug <board> <side>": checks the evasion generator against the general
// generator on a position, with timing.

void RunDebug(const char* argument);
// The same with another number of timed runs of each generator.
void RunDebugRepeated(const char* argument, int repetitions);
