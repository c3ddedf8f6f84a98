#include "fuzz_common.h"

#include <cstdarg>
#include <cstdlib>

#include "board/tables.h"
#include "hash/tt.h"
#include "platform/output.h"
#include "search/engine.h"
#include "shell/protocol.h"
#include "shell/ucci_report.h"

ShellEngine& PrepareEngine() {
  static ShellEngine engine;
  static const bool prepared = [] {
    std::FILE* sink = std::fopen("/dev/null", "w");
    if (sink == nullptr || !AllocateHash(engine.table)) Fault("cannot prepare the engine");
    SetOutputStream(sink);
    InitTables();
    // The lines behind a "go" reach the search as they would from a front
    // end, and its reports come out as UCCI lines.
    engine.manager.pollInput = PollDuringSearch;
    engine.manager.report = UcciReport;
    return true;
  }();
  (void)prepared;
  return engine;
}

void Fault(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::vfprintf(stderr, format, arguments);
  va_end(arguments);
  std::fputc('\n', stderr);
  std::abort();
}
