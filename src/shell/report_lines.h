#pragma once

// What the reporters of every protocol share: the texts of moves and
// variations and the lines that read the same in each, or differ only by
// the protocol's notice form.

#include "board/types.h"
#include "search/report.h"
#include "shell/notice.h"

// Room for the text of the longest variation: four characters and a blank a move.
constexpr int PvTextCapacity = MaxPly * 5;
// The moves of a variation ended by NoMove joined by blanks; empty when it holds none.
void PvText(const Move* variation, char text[PvTextCapacity]);

// The line of a notice that names no file ("stop for depth limit", "find
// bad", ...), as UCCI prints it and UCI shows it in an "info string";
// nullptr for the book's notices that name their file.
const char* NoticeLine(Notice notice);
// A notice report in the form of `form`.
void WriteNoticeReport(const Report& report, const NoticeForm& form);

// "bestmove M" or "bestmove M ponder P".
void WriteBestMove(const Report& report);
// "info currmove M currmovenumber N".
void WriteCurrentMove(const Report& report);
// "info time T nodes N nps R", and "cpuload L" behind it where asked.
void WriteStatistics(const Report& report, bool withLoad);
