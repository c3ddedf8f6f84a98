/*
 * Writes bytes through a sibling file ending in .part that is then renamed into place, and reads a
 * whole file back in 64 KiB chunks; both report failure by their result alone.
 */
#include "tools/replace_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

bool ReplaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const std::string partial = path + ".part";
  std::FILE* file = std::fopen(partial.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closing flushes what stdio still buffers, so a full disk may show only here; the rename waits
  // for both results.
  const bool closed = std::fclose(file) == 0;
  std::error_code error;
  if (written && closed) std::filesystem::rename(partial, path, error);
  if (written && closed && !error) return true;
  std::filesystem::remove(partial, error);
  return false;
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
  // Binary: the platform's text-file opener would translate line ends on Windows.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  bytes.clear();
  std::uint8_t chunk[1 << 16];
  std::size_t read = 0;
  while ((read = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + read);
  // fread gives 0 at the end and on an error alike; the stream's error flag tells them apart and
  // must be read before closing.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return !failed;
}
