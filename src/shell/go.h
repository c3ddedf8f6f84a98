#pragma once

// The "go" command: the limits both protocols set from its words, the search
// they start, and UCCI's own answers to a refused "go".

#include "shell/go_arguments.h"

// UCCI's "go": parses the (lower-cased) argument, sets the limits and runs
// the search.
void Go(const char* argument);
// The two halves of Go. SetGoLimits parses the argument and sets the limits
// of a fresh search; on an argument it refuses it prints the reason and
// "nobestmove" and returns false. RunGoSearch then runs the search to its end.
bool SetGoLimits(const char* argument);
void RunGoSearch();
// Sets the limits of a fresh search from accepted words. The clock is the
// side to move's: UCCI's "time" and "increment" where given, else UCI's
// words of that side, which are always a clock (sudden death without an
// increment and a moves-to-go count); "movetime" is this move's hard limit.
void SetLimitsFromArguments(const GoArguments& go);
// "ponderhit": the search's own stop rules apply from now on.
void PonderHit();
// "stop": the search ends at its next check.
void StopSearch();
