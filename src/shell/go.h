#pragma once

// The "go" command of every protocol: the words the protocol reads, the
// limits they set, the search they start, and the protocol's answer to a
// "go" that cannot search.

#include "search/limits.h"
#include "shell/go_arguments.h"
#include "shell/options.h"

struct ShellEngine;

// Reads the argument as the engine's protocol does, sets the limits and runs
// the search to its end on this thread. A position that was refused or a
// fault in the words gets its reason as a notice and the protocol's line
// for no move.
void Go(ShellEngine& engine, const char* argument);
// The limits of a fresh search from accepted words. The clock is the side
// to move's: UCCI's "time" and "increment" where given, else UCI's words of
// that side, which are always a clock (sudden death without an increment
// and a moves-to-go count); "movetime" is this move's hard limit. The
// options give the overhead every move costs and the book's file.
SearchLimits LimitsFromArguments(const GoArguments& go, int sideToMove, const EngineOptions& options);
