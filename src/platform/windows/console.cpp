// Standard output on Windows in binary mode, so that a line feed is written
// as it stands.

#include "platform/console.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

void PrepareStandardOutput() {
  std::fflush(stdout);
  _setmode(_fileno(stdout), _O_BINARY);
}
