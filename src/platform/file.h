#pragma once

// Files the engine reads.

#include <cstdio>

// Opens `path` for reading as text when it names a regular file; nullptr for
// anything else (missing, a directory, a device, a pipe), found out without
// ever waiting on it.
std::FILE* OpenRegularFile(const char* path);
