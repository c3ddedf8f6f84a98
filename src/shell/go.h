#pragma once

// The "go" command.

#include "search/engine.h"
#include "search/limits.h"

// Parses the (lower-cased) argument, sets the limits and runs the search.
void Go(Engine& engine, const char* argument);
// The two halves of Go. ReadGoLimits parses the argument into the limits of
// a fresh search; on an argument it refuses it prints the reason and
// "nobestmove" and returns false. RunGoSearch then runs the search that
// PrepareSearch has handed the limits to, to its end.
bool ReadGoLimits(const char* argument, SearchLimits& limits);
void RunGoSearch(Engine& engine);
