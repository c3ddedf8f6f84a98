#pragma once

// The running process as the operating system knows it.

#include <cstdint>

// The process id: two engines started at the same moment still differ by it.
std::uint32_t ProcessId();
