#pragma once

// The UCCI reporter: the search's reports as UCCI lines.

#include "board/types.h"
#include "search/report.h"

void UcciReport(const Report& report);

// Room for the text of the longest variation: four characters and a blank a move.
constexpr int PvTextCapacity = MaxPly * 5;
// The moves of a variation ended by NoMove joined by blanks; empty when it holds none.
void PvText(const Move* variation, char text[PvTextCapacity]);
