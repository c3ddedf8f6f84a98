#pragma once

// The UCI command loop, for the front ends that speak UCI: handshake, the
// command table and its handlers. Positions, options and the limits of "go"
// are the ones UCCI sets, through the same calls.

#include "search/engine.h"

// Handshake, then the command loop; never returns.
[[noreturn]] void RunUci(Engine& engine);
// "id" lines, the options of the UCI handshake, "uciok".
void UciHandshake();
// Reads one line from standard input and dispatches it. Also runs inside a
// search, through PollDuringSearch.
void HandleUciCommandLine(Engine& engine);
