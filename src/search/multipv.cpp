#include "search/multipv.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "board/score.h"
#include "hash/tt.h"
#include "search/alphabeta.h"
#include "search/child_move.h"
#include "search/child_search.h"
#include "search/engine.h"
#include "search/manager.h"
#include "search/root.h"
#include "search/status.h"
#include "search/worker.h"

namespace {

// A root move took the first rank: it is the search's best move now, with
// its line, and the root's entry in the table says so.
void TakeBestLine(SearchManager& manager, Worker& worker, Move move, int depth, bool replacesEarlierBest) {
  const RootLine& best = manager.rootLines.front();
  worker.bestMove = move;
  worker.bestScore = best.score;
  worker.bestDepth = depth;
  StoreHash(worker.table, ExactScore, best.score, depth, move, worker.position.zobristKey);
  int length = 0;
  do worker.principalVariation[length] = best.variation[length];
  while (best.variation[length++] != NoMove);
  // A move that overtakes the best one is reported at once: if the search
  // ends before the iteration does, it is the answer.
  if (replacesEarlierBest) {
    OnNewBestMove(manager);
    ReportVariation(manager, worker, best.score, worker.principalVariation, 1);
  }
  ApplyScoreDropRule(manager, worker, worker.bestScore);
}

}  // namespace

int MultiPvRootSearch(SearchManager& manager, Worker& worker, int depth, int lineCount) {
  MoveList& list = worker.rootMoves;
  Position& pos = worker.position;
  std::vector<RootLine>& lines = manager.rootLines;
  // One place more than the lines: a move that enters them is read there
  // before it takes its rank. Allocated once, before the first such search.
  if (static_cast<int>(lines.size()) < lineCount + 1) lines.resize(lineCount + 1);
  CountNodeWithoutCheck(worker);
  // A single reply is one root move, never several lines.
  const int childDepth = RootChildDepth(depth, pos, false);

  int found = 0;
  for (int i = 0; i < list.count; ++i) {
    const Move move = list.moves[i];
    manager.currentMove = move;
    manager.currentMoveIndex = i;
    ReportCurrentMove(manager);

    // Until K lines are found every move gets the full window; then a move
    // must beat the K-th score to take a place.
    const bool fullWindow = found < lineCount;
    const int alpha = fullWindow ? -MateValue : lines[lineCount - 1].score;
    RootChildUndo undo;
    MakeRootChildMove(worker, move, undo);
    const int score = SearchChild(
        fullWindow, alpha, MateValue,
        [&](int childAlpha, int childBeta) {
          return SearchRootChild(worker, childAlpha, childBeta, childDepth);
        },
        [&] { ReportCurrentMove(manager); });
    UnmakeRootChildMove(worker, move, undo);
    list.scores[i] = static_cast<std::int16_t>(score);
    if (!fullWindow && score <= alpha) continue;

    // The score is exact: the move takes its rank, below the lines that
    // score as much, and the K-th line, if there was one, drops out.
    RootLine& entering = lines[found];
    entering.score = score;
    VariationFromTable(worker.table, pos, move, entering.variation);
    int rank = found;
    while (rank > 0 && lines[rank - 1].score < score) --rank;
    std::rotate(lines.begin() + rank, lines.begin() + found, lines.begin() + found + 1);
    if (found < lineCount) ++found;
    if (rank == 0) TakeBestLine(manager, worker, move, depth, i > 0);
  }
  // The next iteration starts with the best-scoring moves.
  SortMoves(list);
  for (int rank = 0; rank < found; ++rank) ReportVariation(manager, worker, lines[rank].score, lines[rank].variation, rank + 1);
  return lines.front().score;
}
