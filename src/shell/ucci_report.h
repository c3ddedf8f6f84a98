#pragma once

// The UCCI reporter: the search's reports as UCCI lines.

#include "board/types.h"
#include "search/report.h"

void UcciReport(const Report& report);
// "bestmove M" or "bestmove M ponder P": the same line in both protocols.
void PrintBestMoveLine(const Report& report);
// The line of a notice that names no file ("stop for depth limit", "find
// bad", ...), as UCCI prints it and UCI shows it in an "info string";
// nullptr for the book's notices that name their file.
const char* NoticeLine(Notice notice);

// Room for the text of the longest variation: four characters and a blank a move.
constexpr int PvTextCapacity = MaxPly * 5;
// The moves of a variation ended by NoMove joined by blanks; empty when it holds none.
void PvText(const Move* variation, char text[PvTextCapacity]);
