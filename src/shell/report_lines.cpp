// The lines every protocol's reporter prints alike.

#include "shell/report_lines.h"

#include "board/position.h"
#include "platform/output.h"

namespace {

// The lines of the notices, by Notice. Those that are no UCCI message
// ("stop for ...", "find ...") are plain lines, as front ends know them.
constexpr const char* NoticeLines[] = {
    "stop for depth limit",                                  // StopForDepthLimit
    "stop for node limit",                                   // StopForNodeLimit
    "stop for time limit 1",                                 // StopForTimeLimit1
    "stop for time limit 2",                                 // StopForTimeLimit2
    "stop for get mate move",                                // StopForMate
    "stop for only one not mated move",                      // StopForOnlyOneNotMatedMove
    "find only one note mated move and pruning other move",  // OnlyOneNotMatedMoveKept
    "find easy",                                             // EasyMove
    "find early",                                            // EarlyStop
    "find bad",                                              // ScoreDropped
    "stop for draw",                                         // StopForDraw
    "don't open book",                                       // BookClosed
    nullptr,                                                 // BookOpenFailed: with the file name
    nullptr,                                                 // BookMissed: with the file name
    "start helper thread fail, searching on fewer threads",  // HelperThreadsNotStarted
};
// The expected length comes from the last enumerator, so a notice added behind
// HelperThreadsNotStarted has to be named here as well. Only the number of rows is checked: their
// order must follow the enumeration by hand, since NoticeLine indexes by value.
static_assert(sizeof NoticeLines / sizeof NoticeLines[0] == static_cast<int>(Notice::HelperThreadsNotStarted) + 1);

// The text goes in as an argument, not as part of the format, so a percent sign in a file name
// prints as it is.
void WriteQuoted(const char* prefix, const Quote& quote, const char* text) {
  WriteLine("%s%s%s%s", prefix, quote.before, text, quote.after);
}

}  // namespace

// Relies on the closing NoMove, as the loop has no other bound. A blank goes in front of each move
// but the first, so n moves take 5n - 1 characters and the terminator makes 5n: two moves fill 4 +
// 1 + 4 characters and end at index 9. MaxPly moves therefore fit the buffer exactly.
void PvText(const Move* variation, char text[PvTextCapacity]) {
  char* end = text;
  for (const Move* move = variation; *move != NoMove; ++move) {
    if (end != text) *end++ = ' ';
    MoveToText(*move, end);
    end += 4;
  }
  *end = '\0';
}

const char* NoticeLine(Notice notice) { return NoticeLines[static_cast<int>(notice)]; }

// The two book notices need cases of their own: their rows in NoticeLines are nullptr, which the
// default branch would hand to "%s".
void WriteNoticeReport(const Report& report, const NoticeForm& form) {
  switch (report.notice) {
    case Notice::BookOpenFailed:
      WriteQuoted(form.prefix, form.bookOpenFailed, report.text);
      return;
    case Notice::BookMissed:
      WriteQuoted(form.prefix, form.bookMissed, report.text);
      return;
    default:
      WriteLine("%s%s", form.prefix, NoticeLine(report.notice));
  }
}

void WriteBestMove(const Report& report) {
  char move[5];
  MoveToText(report.move, move);
  // Without a ponder move the word "ponder" is dropped too, so the line never ends in a keyword
  // that lacks its move.
  if (report.ponder == NoMove) {
    WriteLine("bestmove %s", move);
    return;
  }
  char ponder[5];
  MoveToText(report.ponder, ponder);
  WriteLine("bestmove %s ponder %s", move, ponder);
}

void WriteCurrentMove(const Report& report) {
  char move[5];
  MoveToText(report.move, move);
  WriteLine("info currmove %s currmovenumber %d", move, report.moveNumber);
}

// Times arrive in seconds and print as whole milliseconds, so 1.5 gives 1500; the load is scaled
// likewise, 0.5 giving 500. The rate prints as the report carries it, so a caller that wants
// another one sets it in a copy first, as UciReport does.
void WriteStatistics(const Report& report, bool withLoad) {
  const double milliseconds = report.time * 1000;
  const long long nodes = static_cast<long long>(report.nodes);
  if (withLoad)
    WriteLine("info time %.0f nodes %lld nps %.0f cpuload %.0f", milliseconds, nodes, report.nps, report.cpuLoad * 1000);
  else
    WriteLine("info time %.0f nodes %lld nps %.0f", milliseconds, nodes, report.nps);
}
