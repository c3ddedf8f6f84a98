#include "search/final_lines.h"

#include "search/engine.h"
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

void PrintFinalLines(Worker& worker, SearchOutcome outcome) {
  switch (outcome) {
    case SearchOutcome::BestMove:
      EnsureBestMove(worker);
      UpdateSearchStats(worker);
      PrintBestMove(worker);
      break;
    case SearchOutcome::NoLegalMove:
      worker.engine->report(MakeReport(ReportKind::NoLegalMove));
      break;
    case SearchOutcome::StaticScore:
      worker.engine->report(MakeReport(ReportKind::NoBestMove));
      break;
  }
}

void PrintBestMove(const Worker& worker) {
  ReportStatistics(worker, ReportKind::FinalStatistics);
  Report answer = MakeReport(ReportKind::BestMove);
  answer.move = worker.bestMove;
  const Move ponder = worker.principalVariation[1];
  if (worker.principalVariation[0] == worker.bestMove && ponder != NoMove && ponder != NullMove) answer.ponder = ponder;
  worker.engine->report(answer);
}
