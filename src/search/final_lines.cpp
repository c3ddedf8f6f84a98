#include "search/final_lines.h"

#include "search/report.h"

namespace {

// A search abandoned before any root move raised alpha has no best move of
// its own; the first move of the ordered root list is legal and the best
// guess, and a front end must never see an empty or invalid "bestmove".
void EnsureBestMove(Worker& worker) {
  if (worker.bestMove != NoMove) return;
  worker.bestMove = worker.rootMoves.moves[0];
  worker.principalVariation[0] = worker.bestMove;
  worker.principalVariation[1] = NoMove;
}

}  // namespace

void ReportFinalLines(SearchManager& manager, Worker& worker, SearchOutcome outcome) {
  switch (outcome) {
    case SearchOutcome::BestMove:
      EnsureBestMove(worker);
      UpdateSearchStats(manager);
      ReportBestMove(manager, worker);
      break;
    case SearchOutcome::NoLegalMove:
      manager.report(MakeReport(ReportKind::NoLegalMove));
      break;
    case SearchOutcome::StaticScore:
      manager.report(MakeReport(ReportKind::NoBestMove));
      break;
  }
}

void ReportBestMove(const SearchManager& manager, const Worker& worker) {
  ReportStatistics(manager, ReportKind::FinalStatistics);
  Report answer = MakeReport(ReportKind::BestMove);
  answer.move = worker.bestMove;
  const Move ponder = worker.principalVariation[1];
  if (worker.principalVariation[0] == worker.bestMove && ponder != NoMove && ponder != NullMove) answer.ponder = ponder;
  manager.report(answer);
}
