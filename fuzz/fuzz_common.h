#pragma once

// What every fuzz target shares: the engine made ready once, with its output
// going to a sink, and a way to stop at the first fault with its reason.

#include <cstdio>

#include "shell/shell_engine.h"

// Builds the tables and the one engine of the target with its hash table
// once, and sends the engine's lines to a sink. Every target calls it first.
ShellEngine& PrepareEngine();

// Prints the reason to standard error and aborts, so that libFuzzer keeps
// the input as a crash.
[[noreturn]] void Fault(const char* format, ...) __attribute__((format(printf, 1, 2)));
