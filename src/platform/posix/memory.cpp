// Table memory on POSIX systems. Probes land all over a table, so on Linux
// it asks for 2 MiB pages, which spare most of their address-translation
// misses; the request is only a hint, and without large pages all still works.

#include "platform/memory.h"

#include <new>
#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

#ifdef __linux__
constexpr std::size_t TableAlignment = 2 << 20;
#else
constexpr std::size_t TableAlignment = 32;
#endif

}  // namespace

void* AllocateTableMemory(std::size_t bytes) {
  void* block = ::operator new(bytes, std::align_val_t{TableAlignment}, std::nothrow);
#ifdef __linux__
  if (block != nullptr) madvise(block, bytes, MADV_HUGEPAGE);
#endif
  return block;
}

void FreeTableMemory(void* block) { ::operator delete(block, std::align_val_t{TableAlignment}); }
