#pragma once

// "d": the position as a board of letters, its FEN and its key, for a person
// at the console.

#include "board/position.h"

void PrintBoard(const Position& pos);
