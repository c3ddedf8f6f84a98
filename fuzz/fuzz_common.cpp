#include "fuzz_common.h"

#include <cstdarg>
#include <cstdlib>

#include "board/tables.h"
#include "hash/tt.h"
#include "shell/output.h"

void PrepareEngine() {
  static const bool prepared = [] {
    std::FILE* sink = std::fopen("/dev/null", "w");
    if (sink == nullptr || !AllocateHash(hashTable)) Fault("cannot prepare the engine");
    SetOutputStream(sink);
    InitTables();
    return true;
  }();
  (void)prepared;
}

void Fault(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::vfprintf(stderr, format, arguments);
  va_end(arguments);
  std::fputc('\n', stderr);
  std::abort();
}
