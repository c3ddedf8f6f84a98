#pragma once

// The `--style S` argument of the tools that search (bench, makebook): the
// style by the names the option Style gives its choices.

#include "search/style.h"

// What the argument's value may be, for the tools' usage texts.
inline constexpr char StyleArgumentChoices[] = "classic (the default) or strong, as the option Style sets it";
// The fault of any other value.
inline constexpr char StyleArgumentFault[] = "--style takes classic or strong";

// False, with `style` unchanged, unless `text` is "classic" or "strong".
bool ReadStyleArgument(const char* text, SearchStyle& style);

// The name that ReadStyleArgument reads as `style`.
const char* StyleArgumentName(SearchStyle style);
