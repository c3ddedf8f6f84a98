#pragma once

// Blocks for the large tables that are read all over at random.

#include <cstddef>

// A block of `bytes`, aligned to at least 32 bytes so that a table bucket
// lies in one cache line, backed by large pages where the system offers
// them, and filled with zeros: fresh pages of the system, which cost nothing
// until they are first touched. nullptr when the memory cannot be had.
void* AllocateTableMemory(std::size_t bytes);
// Gives back a block of AllocateTableMemory, with the size it was asked for.
void FreeTableMemory(void* block, std::size_t bytes);
