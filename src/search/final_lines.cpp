#include "search/final_lines.h"

#include "platform/output.h"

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
      WriteLine("nobestmove for no legal move");
      break;
    case SearchOutcome::StaticScore:
      WriteLine("nobestmove");
      break;
  }
}

void PrintBestMove(const Worker& worker) {
  WriteLine("info time %.0f nodes %lld nps %.0f cpuload %.0f", worker.elapsed * 1000,
            static_cast<long long>(worker.nodes), worker.nps, worker.cpuLoad * 1000);
  char best[5];
  MoveToText(worker.bestMove, best);
  const Move ponder = worker.principalVariation[1];
  if (worker.principalVariation[0] == worker.bestMove && ponder != NoMove && ponder != NullMove) {
    char ponderText[5];
    MoveToText(ponder, ponderText);
    WriteLine("bestmove %s ponder %s", best, ponderText);
  } else {
    WriteLine("bestmove %s", best);
  }
}
