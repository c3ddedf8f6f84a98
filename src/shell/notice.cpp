// The form of the engine's notices: the protocol's prefix, then the text.

#include "shell/notice.h"

#include <cstdarg>
#include <cstdio>

#include "shell/protocol.h"

namespace {

// One notice; longer text is cut to fit, as WriteLine cuts a line.
constexpr int NoticeCapacity = 4096;

}  // namespace

void WriteNotice(const Protocol& protocol, const char* format, ...) {
  char text[NoticeCapacity];
  std::va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  WriteLine("%s%s", protocol.notices.prefix, text);
}
