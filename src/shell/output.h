#pragma once

// Every line the engine prints goes through WriteLine: formatted like printf,
// ended by one line feed, flushed at once.

#include <cstdio>

void WriteLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Where the lines go (standard output unless a test redirects them).
void SetOutputStream(std::FILE* stream);
