#pragma once

// The "go" command: the limits both protocols set from its words, the search
// they start, and UCCI's own answers to a refused "go".

#include "board/position.h"
#include "search/engine.h"
#include "search/limits.h"
#include "shell/go_arguments.h"

// UCCI's "go": parses the (lower-cased) argument, sets the limits and runs
// the search.
void Go(Engine& engine, const char* argument);
// The two halves of Go. ReadGoLimits parses the argument into the limits of
// a fresh search for `pos`; on an argument it refuses it prints the reason
// and "nobestmove" and returns false. RunGoSearch then runs the search that
// PrepareSearch has handed the limits to, to its end.
bool ReadGoLimits(const char* argument, Position& pos, SearchLimits& limits);
void RunGoSearch(Engine& engine);
// The limits of a fresh search from accepted words. The clock is the side
// to move's: UCCI's "time" and "increment" where given, else UCI's words of
// that side, which are always a clock (sudden death without an increment
// and a moves-to-go count); "movetime" is this move's hard limit.
SearchLimits LimitsFromArguments(const GoArguments& go, int sideToMove);
