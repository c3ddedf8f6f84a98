// Stub until the opening book lands: it finds nothing.
#include "book/book.h"

std::uint32_t bookMissCount = 0;

Move BookLookup(const char*, Position&, int&) { return NoMove; }
