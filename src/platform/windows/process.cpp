// The process id on Windows.

#include "platform/process.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

std::uint32_t ProcessId() { return static_cast<std::uint32_t>(GetCurrentProcessId()); }
