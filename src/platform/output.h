#pragma once

// Every line the engine prints goes through WriteLine: formatted like printf,
// ended by one line feed, flushed at once.

#include <cstdio>

#ifdef __MINGW32__
// MinGW checks "printf" formats against Microsoft's runtime; this names the
// printf the build links (C99's, see src/platform/CMakeLists.txt).
#define ZELKA_PRINTF_FORMAT __MINGW_PRINTF_FORMAT
#else
#define ZELKA_PRINTF_FORMAT printf
#endif

void WriteLine(const char* format, ...) __attribute__((format(ZELKA_PRINTF_FORMAT, 1, 2)));

// Where the lines go (standard output unless a test redirects them).
void SetOutputStream(std::FILE* stream);
