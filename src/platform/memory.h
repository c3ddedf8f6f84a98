#pragma once

// Blocks for the large tables that are read all over at random.

#include <cstddef>

// A block of `bytes`, aligned to at least 32 bytes so that a table bucket
// lies in one cache line, and backed by large pages where the system offers
// them; nullptr when the memory cannot be had.
void* AllocateTableMemory(std::size_t bytes);
void FreeTableMemory(void* block);
