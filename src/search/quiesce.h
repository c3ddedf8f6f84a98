#pragma once

// Quiescence search: captures that do not lose weight, and every evasion.

#include "board/position.h"

int Quiesce(Position& pos, int alpha, int beta, int ply);
