#include "search/book_answer.h"

#include "book/book.h"
#include "search/root.h"

bool IsBanned(const Engine& engine, Move move) {
  const MoveList& banned = engine.bannedMoves;
  for (int i = 0; i < banned.count; ++i)
    if (banned.moves[i] == move) return true;
  return false;
}

bool AnswerFromBook(Worker& worker) {
  Engine& engine = *worker.engine;
  if (engine.limits.bookFile == nullptr) return false;
  int score = 0;
  const Move move = BookLookup(engine.limits.bookFile, engine.gamePosition, score);
  if (move == NoMove || IsBanned(engine, move)) return false;
  AnswerWithoutSearch(worker, move, score);
  return true;
}

void AnswerWithoutSearch(Worker& worker, Move move, int score) {
  worker.bestMove = move;
  worker.bestScore = score;
  worker.bestDepth = 0;
  worker.principalVariation[0] = move;
  worker.principalVariation[1] = NoMove;
  PrintPrincipalVariation(worker);
}
