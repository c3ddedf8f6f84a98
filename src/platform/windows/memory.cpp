// Table memory on Windows: aligned to a bucket's size, so that a probe
// touches one cache line.

#include "platform/memory.h"

#include <new>

namespace {

constexpr std::size_t TableAlignment = 32;

}  // namespace

void* AllocateTableMemory(std::size_t bytes) {
  return ::operator new(bytes, std::align_val_t{TableAlignment}, std::nothrow);
}

void FreeTableMemory(void* block) { ::operator delete(block, std::align_val_t{TableAlignment}); }
