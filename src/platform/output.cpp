// WriteLine: one formatted line, one line feed, one flush.

#include "platform/output.h"

#include <cstdarg>

namespace {

// One formatted line; longer output is cut to fit.
constexpr int OutputBufferSize = 4096;

std::FILE* outputStream = nullptr;  // standard output unless redirected

}  // namespace

void WriteLine(const char* format, ...) {
  char buffer[OutputBufferSize];
  std::va_list arguments;
  va_start(arguments, format);
  int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  if (length < 0) length = 0;
  if (length > OutputBufferSize - 1) length = OutputBufferSize - 1;
  std::FILE* stream = outputStream != nullptr ? outputStream : stdout;
  std::fwrite(buffer, 1, static_cast<std::size_t>(length), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

void SetOutputStream(std::FILE* stream) { outputStream = stream; }
