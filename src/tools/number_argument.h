#pragma once

// A command-line argument read as a whole number within bounds.

// False, with `number` unspecified, unless the whole text is a decimal
// number from min to max.
bool ReadWholeNumber(const char* text, long min, long max, long& number);
