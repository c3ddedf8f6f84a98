#pragma once

// Process start-up, the choice of protocol and the reading of command lines.

#include "platform/input.h"
#include "search/engine.h"

// Prints "protocol UCCI", allocates the transposition table (exit status 1
// when that fails) and builds the tables.
void StartUp(Engine& engine);
// Reads lines until "ucci" or "uci" (then runs that protocol's loop for
// good) or "quit".
[[noreturn]] void ProtocolSelection(Engine& engine);
// Reads and handles one command line of the protocol that runs.
using LineHandler = void (*)(Engine& engine);
// The command loop of a protocol: forever `handler`, then a short sleep.
// The search's polls hand their lines to the same handler.
[[noreturn]] void RunCommandLoop(Engine& engine, LineHandler handler);
// Called by the search's periodic check: unless a stop was requested, reads
// and handles the command lines that are waiting, up to a "stop". At the end
// of input it stops a search that waits for "ponderhit" or "stop".
void PollDuringSearch(Engine& engine);
// Ends the process with status 0 once the end of input has been read.
void ExitAtEndOfInput();
// Reads one command line. A line too long for the buffer is refused with a
// notice and reads as an empty line.
void ReadInputLine(char line[CommandLineCapacity]);
