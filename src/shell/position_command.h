#pragma once

// The game position and the "position" command that replaces it.

#include <string>
#include <string_view>

#include "board/position.h"
#include "search/engine.h"

// Why a move of a move list is refused.
enum class MoveFault { NotMoveText, BeyondGameLength, Illegal };
// The sentence that names move `number` of a list (counted from 1) and its fault.
std::string MoveFaultText(int number, std::string_view word, MoveFault fault);

// "fen <FEN> [moves <m1> <m2> ...]": builds `pos`. False on a FEN that is
// rejected, a move that is not legal, or a game line that is too long; then
// `reason` says why, and `pos` must not be used.
bool SetPosition(Position& pos, const char* text, std::string& reason);
bool SetPosition(Position& pos, const char* text);
// A named position or a position text. An accepted one replaces the game
// position; a refused one changes nothing but the reason the engine keeps:
// every "go" is refused until a position is accepted. False when refused.
bool AcceptPosition(Engine& engine, const char* argument);
// UCCI's "position": AcceptPosition, and for a refused text the error line
// and the reason.
void RunPosition(Engine& engine, const char* argument);
// "getcurfen".
void RunGetCurFen(const Engine& engine);
