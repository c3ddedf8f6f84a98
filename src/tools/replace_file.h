#pragma once

// A file written whole or not at all: the bytes go to a file beside it,
// which then takes its name, so that a run cut while writing leaves the
// previous file as it was.

#include <cstdint>
#include <string>
#include <vector>

// False, with the file left as it was, when the bytes cannot be written.
bool ReplaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// The whole content of a regular file; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes);
