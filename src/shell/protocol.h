#pragma once

// Process start-up and the choice of protocol.

// Prints "protocol UCCI", allocates the transposition table (exit status 1
// when that fails) and builds the tables.
void StartUp();
// Reads lines until "ucci" (then runs the UCCI loop for good) or "quit".
[[noreturn]] void ProtocolSelection();
// Called by the search's periodic check: unless a stop was requested, reads
// and handles one pending command line.
void PollDuringSearch();
