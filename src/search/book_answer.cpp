/*
 * Settles a move without a search, by writing it into the main worker's result fields and
 * reporting it as a variation. A book lookup is reported before its move is checked against the
 * exclusions, so a refused move still appears among the reports, and the false result lets the
 * caller go on to search.
 */
#include "search/book_answer.h"

#include "book/book.h"
#include "search/root.h"

namespace {

bool Contains(const MoveList& list, Move move) {
  for (int i = 0; i < list.count; ++i)
    if (list.moves[i] == move) return true;
  return false;
}

}  // namespace

bool IsExcluded(const Engine& engine, Move move) {
  const MoveList& allowed = engine.manager.limits.searchMoves;
  // An empty list of allowed moves restricts nothing. A ban is tested first and wins over a move
  // named in both lists.
  return Contains(engine.bannedMoves, move) || (allowed.count > 0 && !Contains(allowed, move));
}

bool AnswerFromBook(Engine& engine) {
  const SearchManager& manager = engine.manager;
  const char* fileName = manager.limits.bookFile.c_str();
  // Without a file name there is no lookup and no notice.
  if (*fileName == '\0') return false;
  // On the stack: far from the tree, and it holds up to 256 candidates.
  BookLookupResult found;
  BookLookup(fileName, engine.gamePosition, engine.book, found);
  ReportBookLookup(manager.report, fileName, found);
  if (found.move == NoMove || IsExcluded(engine, found.move)) return false;
  AnswerWithoutSearch(engine, found.move, found.score);
  return true;
}

void ReportBookLookup(Reporter report, const char* fileName, const BookLookupResult& found) {
  Report notice = MakeReport(ReportKind::Notice);
  notice.text = fileName;
  switch (found.outcome) {
    case BookOutcome::Closed:
      notice.notice = Notice::BookClosed;
      report(notice);
      return;
    case BookOutcome::OpenFailed:
      notice.notice = Notice::BookOpenFailed;
      report(notice);
      return;
    // Both outcomes come from a book that was read, so both go on to list the candidates; a miss
    // adds its notice after them.
    case BookOutcome::Missed:
    case BookOutcome::Chosen:
      break;
  }
  report(MakeReport(ReportKind::BookSearch));
  for (int i = 0; i < found.count; ++i) {
    Report candidate = MakeReport(ReportKind::BookCandidate);
    candidate.move = found.candidates[i].written;
    candidate.score = found.candidates[i].weight;
    report(candidate);
  }
  if (found.outcome == BookOutcome::Missed) {
    notice.notice = Notice::BookMissed;
    report(notice);
  }
}

void AnswerWithoutSearch(Engine& engine, Move move, int score) {
  Worker& worker = MainWorker(engine);
  worker.bestMove = move;
  worker.bestScore = score;
  worker.bestDepth = 0;
  worker.principalVariation[0] = move;
  // NoMove ends the variation after its one move.
  worker.principalVariation[1] = NoMove;
  ReportPrincipalVariation(engine.manager, worker);
}
