#pragma once

// The UCI reporter: the search's reports as UCI lines.

#include "search/report.h"
#include "shell/notice.h"

// Every notice an "info string"; the book's own in UCI's words.
inline constexpr NoticeForm UciNotices = {
    "info string ", {"cannot open the book ", ""}, {"no move for this position in the book ", ""}};

void UciReport(const Report& report);
// "cp X" with X in hundredths of a Pawn (the engine's Pawn is worth 9), or
// "mate M" in moves, negative when the side to move is mated.
constexpr int UciScoreCapacity = 24;
void UciScore(int score, char text[UciScoreCapacity]);
