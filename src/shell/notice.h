#pragma once

// The engine's notices: the lines it prints beyond the protocol's own
// answers (a refused option, a line too long, what the search says about
// itself), in the form of the protocol.

#include "platform/output.h"

// A text on each side of what a line quotes.
struct Quote {
  const char* before;
  const char* after;
};

// How a protocol prints notices: UCCI as plain lines, UCI as "info string",
// the only lines UCI front ends show.
struct NoticeForm {
  const char* prefix;  // before every notice
  Quote bookOpenFailed;  // around the book's file name
  Quote bookMissed;
};

struct Protocol;

// One notice line, formatted like printf.
void WriteNotice(const Protocol& protocol, const char* format, ...) __attribute__((format(ZELKA_PRINTF_FORMAT, 2, 3)));
