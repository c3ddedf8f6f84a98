#pragma once

// The built-in test positions, known to "position" and "getspecialfen" by
// partly different names.

// If the argument (after blanks and tabs) is a "position" name, sets the game
// position from its text and returns true.
bool LoadNamedPosition(const char* argument);
// The text for a "getspecialfen" name, or "nothatpos".
const char* NamedFen(const char* argument);
