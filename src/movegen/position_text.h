#pragma once

// Position texts as "position" gives them and the tools set them up: a FEN,
// then the moves played from it, each tested before it is made.

#include <string>
#include <string_view>

#include "board/position.h"

// "startpos": the initial position, red to move.
inline constexpr char StartPositionText[] = "fen rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1";

// Why a move of a move list is refused.
enum class MoveFault { NotMoveText, BeyondGameLength, Illegal };
// The sentence that names move `number` of a list (counted from 1) and its fault.
std::string MoveFaultText(int number, std::string_view word, MoveFault fault);

// "fen <FEN> [moves <m1> <m2> ...]": builds `pos`. False on a FEN that is
// rejected, a move that is not legal, or a game line that is too long; then
// `reason` says why, and `pos` must not be used.
bool SetPosition(Position& pos, const char* text, std::string& reason);
bool SetPosition(Position& pos, const char* text);
