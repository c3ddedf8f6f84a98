#pragma once

// The option table announced in the handshakes, and "setoption".

#include "search/engine.h"
#include "shell/notice.h"

void SetOptionDefaults();
// One "option name ..." line for every option the protocol's handshake announces.
void PrintOptions(Protocol protocol);
// The current value of the option with exactly this name, or nullptr.
const char* GetOptionValue(const char* name);
// "true", "yes", "on" and "1".
bool IsTrueWord(const char* text);
// "setoption" with its argument as written: "loadbook", "newgame", or an
// option of the protocol and its value, as "<name> <value>" (the name in any
// letter case, the longest that fits) or as "name <name> value <value>".
// False when it names no option; a refused value prints a notice.
bool RunSetOption(Engine& engine, const char* argument, Protocol protocol);
// A new game: the table and the ordering tables emptied, and the book opened
// again, so that a match manager that keeps one engine running for many
// games does not play all but the first without it.
void NewGame(Engine& engine);
// A table size set during a search takes effect when the search has ended.
void ApplyDeferredOptions(Engine& engine);
