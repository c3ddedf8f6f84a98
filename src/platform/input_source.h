#pragma once

// What each operating system gives the line buffer (line_buffer.cpp): a look
// at standard input that never blocks, and a read that may.

#include <cstddef>

enum class InputReady {
  Nothing,   // no byte is waiting
  Readable,  // a read returns at once: bytes, or the end of input, are waiting
};

// Asks the system, without blocking, what a read would find.
InputReady PollInputSource();
// Reads at most `room` bytes, waiting until some arrive; 0 at the end of
// input or when the source cannot be read.
std::size_t ReadInputSource(char* destination, std::size_t room);
// Reads from `descriptor` from now on (0 is standard input).
void SelectInputSource(int descriptor);
