// The process id on POSIX systems.

#include "platform/process.h"

#include <unistd.h>

std::uint32_t ProcessId() { return static_cast<std::uint32_t>(getpid()); }
