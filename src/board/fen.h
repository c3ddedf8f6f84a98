#pragma once

// FEN text: the board field and the side letter are read; the engine keeps
// its own count of plies since the last capture.

#include "board/position.h"

// Longest text WriteFen produces, terminator included.
constexpr int FenBufferSize = 128;

// Builds `pos` from text that starts with the board field (leading blanks and
// tabs allowed). False on text the engine cannot take; `pos` must then not be
// used.
bool ReadFen(Position& pos, const char* text);
// Board, side letter, " - - " and quietPlyCount / 2 + 1.
void WriteFen(const Position& pos, char buffer[FenBufferSize]);
