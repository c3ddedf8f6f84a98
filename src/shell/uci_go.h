#pragma once

// UCI's "go": the words read as UCI reads them, and UCI's answer to a
// refused one.

#include "search/engine.h"

// Reads the argument, sets the limits and runs the search; a refused "go"
// gets its reason as an "info string" and "bestmove (none)".
void UciGo(Engine& engine, const char* argument);
