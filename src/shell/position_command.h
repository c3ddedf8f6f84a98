#pragma once

// The game position and the "position" command that replaces it.

#include "board/position.h"
#include "search/engine.h"

// "fen <FEN> [moves <m1> <m2> ...]": builds `pos`. False on a FEN that is
// rejected, a move that is not legal, or a game line that is too long.
bool SetPosition(Position& pos, const char* text);
// Named position, else SetPosition on the game position; on failure the error
// line and the fallback to the opening position.
void RunPosition(Engine& engine, const char* argument);
// "getcurfen".
void RunGetCurFen(const Engine& engine);
