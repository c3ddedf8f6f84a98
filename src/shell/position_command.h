#pragma once

// The game position and the "position" command that replaces it.

#include "search/engine.h"
#include "movegen/position_text.h"

// A named position or a position text. An accepted one replaces the game
// position; a refused one changes nothing but the reason the engine keeps:
// every "go" is refused until a position is accepted. False when refused.
bool AcceptPosition(Engine& engine, const char* argument);
// UCCI's "position": AcceptPosition, and for a refused text the error line
// and the reason.
void RunPosition(Engine& engine, const char* argument);
// "getcurfen".
void RunGetCurFen(const Engine& engine);
