// The active protocol and the form of the engine's notices in it.

#include "shell/notice.h"

#include <cstdarg>
#include <cstdio>

namespace {

Protocol activeProtocol = Protocol::Ucci;

// One notice; longer text is cut to fit, as WriteLine cuts a line.
constexpr int NoticeCapacity = 4096;

}  // namespace

Protocol ActiveProtocol() { return activeProtocol; }

void SetActiveProtocol(Protocol protocol) { activeProtocol = protocol; }

void WriteNotice(const char* format, ...) {
  char text[NoticeCapacity];
  std::va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  if (activeProtocol == Protocol::Uci)
    WriteLine("info string %s", text);
  else
    WriteLine("%s", text);
}
