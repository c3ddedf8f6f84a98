#pragma once

// The option table announced in the handshake, and "setoption".

#include "search/engine.h"

void SetOptionDefaults();
void PrintOptions();
// The current value of the option with exactly this name, or nullptr.
const char* GetOptionValue(const char* name);
// "true", "yes", "on" and "1".
bool IsTrueWord(const char* text);
// "setoption" with its argument as written: "loadbook", "newgame", or an
// option and its value, as "<name> <value>" (the name in any letter case,
// the longest that fits) or as "name <name> value <value>".
void RunSetOption(Engine& engine, const char* argument);
// A table size set during a search takes effect when the search has ended.
void ApplyDeferredOptions(Engine& engine);
