#pragma once

// The UCI reporter: the search's reports as UCI lines.

#include "search/report.h"

void UciReport(const Report& report);
// "cp X" with X in hundredths of a Pawn (the engine's Pawn is worth 9), or
// "mate M" in moves, negative when the side to move is mated.
constexpr int UciScoreCapacity = 24;
void UciScore(int score, char text[UciScoreCapacity]);
