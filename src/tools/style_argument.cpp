/*
 * Maps style names to SearchStyle and back through one table indexed by the enum's value, so the
 * table must keep the enum's order.
 */
#include "tools/style_argument.h"

#include <cstring>
#include <iterator>

namespace {

// In the order of SearchStyle.
constexpr const char* StyleNames[] = {"classic", "strong"};
// Compares only the count of names, up to Strong, not their order.
static_assert(std::size(StyleNames) == static_cast<int>(SearchStyle::Strong) + 1, "a name for every style");

}  // namespace

bool ReadStyleArgument(const char* text, SearchStyle& style) {
  for (std::size_t i = 0; i < std::size(StyleNames); ++i) {
    if (std::strcmp(text, StyleNames[i]) == 0) {
      style = static_cast<SearchStyle>(i);
      return true;
    }
  }
  return false;
}

const char* StyleArgumentName(SearchStyle style) { return StyleNames[static_cast<int>(style)]; }
