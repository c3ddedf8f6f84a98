#pragma once

// Command lines from standard input, through a buffer of the engine's own so
// that "is a line (or the end of input) pending?" is exact and never blocks.

#include <cstddef>

// Room for one command line: front ends send a whole game in one
// "position ... moves ..." line.
constexpr std::size_t CommandLineCapacity = 64 * 1024;

// True when a whole line, or the end of input, is waiting. Never blocks.
bool InputPending();
// Reads one line into `buffer` (without its line feed, or a carriage return
// before it; zero-terminated). At the end of input the buffer is left empty.
// A line longer than capacity - 1 is refused as a whole: the rest up to its
// line feed is discarded, the buffer is left empty and the result is false.
bool ReadCommandLine(char* buffer, std::size_t capacity);
// True once the end of input has been read and every line before it handed
// out: no command will ever come again.
bool InputExhausted();
// Reads from another descriptor instead of standard input (tests).
void SetInputDescriptor(int descriptor);
