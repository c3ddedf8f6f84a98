#pragma once

// Files the engine reads.

#include <cstdio>

// How a file is read: text (line ends as the system writes them) or bytes.
enum class FileMode { Text, Binary };

// Opens `path` for reading when it names a regular file; nullptr for
// anything else (missing, a directory, a device, a pipe), found out without
// ever waiting on it.
std::FILE* OpenRegularFile(const char* path, FileMode mode = FileMode::Text);
