#pragma once

// The principal-variation alpha-beta search of interior nodes.

#include "board/position.h"
#include "search/worker.h"

// Fail-soft negamax on the worker's position. depth is the remaining depth,
// ply the distance from the root; nullAllowed permits a null move at this
// node.
int AlphaBeta(Worker& worker, int alpha, int beta, int depth, int ply, bool nullAllowed);
// The easy-move test's light twin: no table stores, no ordering updates, no
// internal deepening, no reductions, no periodic check of its own.
int LightAlphaBeta(Worker& worker, int alpha, int beta, int depth, int ply, bool nullAllowed);

// Principal-variation search of one child, its move already made. The first
// move of a node gets the full window; a later one only has to prove it is
// no better with a null window, and is searched again with the full window
// when it beats alpha. `search(alpha, beta)` searches the child from its own
// side; `beforeResearch` runs just before the second search.
template <typename ChildSearch, typename BeforeResearch>
[[gnu::always_inline]] inline int SearchChild(bool firstMove, int alpha, int beta, ChildSearch&& search,
                                              BeforeResearch&& beforeResearch) {
  if (firstMove) return -search(-beta, -alpha);
  const int value = -search(-alpha - 1, -alpha);
  if (value <= alpha) return value;
  beforeResearch();
  return -search(-beta, -alpha);
}

// The re-search of a node that does nothing else before it.
struct NothingBeforeResearch {
  void operator()() const {}
};

// Draw by the quiet-ply count or by material.
bool IsDrawn(Position& pos);
// Whether the position after taking the piece `capturedSlot` is surely no
// draw by material: each side keeps three pieces or more, and a Rook, Cannon,
// Knight or Pawn stays on the board. Kept beside IsDrawn, whose rules it follows.
bool CaptureLeavesMaterial(const Position& pos, int capturedSlot);
// Depth for the child of `move`, called with the move already made.
int ChildDepth(int depth, const Position& pos, bool singleReply, bool mateThreat, Move move);
bool HasNullMoveMaterial(const Position& pos);
bool SkipNullVerification(const Position& pos);
