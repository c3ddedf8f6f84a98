/*
 * Folds strtol's separate failure signs into one bool.
 */
#include "tools/number_argument.h"

#include <cerrno>
#include <cstdlib>

// Clears errno first, since strtol never does and a stale error would refuse good numbers.
bool ReadWholeNumber(const char* text, long min, long max, long& number) {
  char* end = nullptr;
  errno = 0;
  number = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && errno == 0 && number >= min && number <= max;
}
