// Table memory on Windows: committed pages, which the system hands out
// zeroed and backs only when they are first touched, aligned far beyond a
// bucket's size.

#include "platform/memory.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

void* AllocateTableMemory(std::size_t bytes) {
  if (bytes == 0) return nullptr;
  return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void FreeTableMemory(void* block, std::size_t) {
  if (block != nullptr) VirtualFree(block, 0, MEM_RELEASE);
}
