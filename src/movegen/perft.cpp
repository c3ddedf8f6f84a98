// Leaf counts of the legal move tree with the engine's own generators, which
// is how they are checked against independent counts.

#include "movegen/perft.h"

#include "board/makemove.h"
#include "movegen/legality.h"

std::uint64_t Perft(Position& pos, int depth) {
  if (depth <= 0) return 1;
  if (depth == 1) return static_cast<std::uint64_t>(CountLegalMoves(pos));
  MoveList list;
  GenerateLegalMoves(list, pos);
  std::uint64_t nodes = 0;
  for (int i = 0; i < list.count; ++i) {
    UndoRecord undo;
    MakeMove(pos, list.moves[i], undo);
    nodes += Perft(pos, depth - 1);
    UnmakeMove(pos, list.moves[i], undo);
  }
  return nodes;
}
