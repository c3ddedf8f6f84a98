// Regular files on Windows: whatever opens is asked whether it is a file on
// a disk, so that a device name such as CON or a pipe is not read.

#include "platform/file.h"

#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>

std::FILE* OpenRegularFile(const char* path, FileMode mode) {
  const DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return nullptr;
  std::FILE* file = std::fopen(path, mode == FileMode::Binary ? "rb" : "r");
  if (file == nullptr) return nullptr;
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    std::fclose(file);
    return nullptr;
  }
  return file;
}
