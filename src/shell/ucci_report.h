#pragma once

// The UCCI reporter: the search's reports as UCCI lines.

#include "search/report.h"
#include "shell/notice.h"

// Plain lines; the book's own notices in UCCI's words.
inline constexpr NoticeForm UcciNotices = {"", {"open book ", " fail"}, {"info load move from book ", " fail"}};

void UcciReport(const Report& report);
