// Table memory on POSIX systems: anonymous pages, which the system hands out
// zeroed and maps only when they are first touched, so that a large table
// costs nothing to make. Probes land all over a table, so on Linux it asks
// for 2 MiB pages, which spare most of their address-translation misses; the
// request is only a hint, and without large pages all still works.

#include "platform/memory.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace {

#ifdef __linux__
constexpr std::size_t TableAlignment = 2 << 20;
#else
constexpr std::size_t TableAlignment = 1;  // pages are aligned far beyond a bucket
#endif

void* MapPages(std::size_t bytes) {
  void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return block == MAP_FAILED ? nullptr : block;
}

}  // namespace

void* AllocateTableMemory(std::size_t bytes) {
  if (bytes == 0) return nullptr;
  // Mapped with room to spare, then trimmed to an aligned block.
  const std::size_t mapped = bytes + TableAlignment - 1;
  char* const start = static_cast<char*>(MapPages(mapped));
  if (start == nullptr) return nullptr;
  const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(start);
  char* const block = start + ((TableAlignment - address % TableAlignment) % TableAlignment);
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  // Whole pages before and after the block go back at once.
  if (block > start) munmap(start, static_cast<std::size_t>(block - start));
  char* const end = block + (bytes + page - 1) / page * page;
  if (end < start + mapped) munmap(end, static_cast<std::size_t>(start + mapped - end));
#ifdef __linux__
  madvise(block, bytes, MADV_HUGEPAGE);
#endif
  return block;
}

void FreeTableMemory(void* block, std::size_t bytes) {
  if (block != nullptr) munmap(block, bytes);
}
