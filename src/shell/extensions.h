#pragma once

// The extension commands: search switches, "searchdepthmin", "getspecialfen",
// "score", "time" and "clearhash". `argument` is the rest of the line after
// the command word and its blanks; `line` the whole line buffer, for the
// error lines.

#include "search/engine.h"
#include "search/switches.h"

// openbook, nullmove, history (on/off) and the true-word switches, each
// named by the switch it sets.
void RunSwitchCommand(Engine& engine, bool SearchSwitches::*value, const char* argument, const char* line);
void RunSearchDepthMin(Engine& engine, const char* argument);
void RunGetSpecialFen(const char* argument);
void RunScore(Engine& engine);
void RunTime(Engine& engine);
void RunClearHash(Engine& engine);
