#pragma once

// "debug <board> <side>": checks the evasion generator against the general
// generator on a position, with timing.

void RunDebug(const char* argument);
