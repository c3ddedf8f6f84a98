#pragma once

// The principal-variation alpha-beta search of interior nodes.

#include "board/position.h"

// Fail-soft negamax. depth is the remaining depth, ply the distance from the
// root; nullAllowed permits a null move at this node.
int AlphaBeta(Position& pos, int alpha, int beta, int depth, int ply, bool nullAllowed);
// The easy-move test's light twin: no table stores, no ordering updates, no
// internal deepening, no reductions, no periodic check of its own.
int LightAlphaBeta(Position& pos, int alpha, int beta, int depth, int ply, bool nullAllowed);

// Draw by the quiet-ply count or by material.
bool IsDrawn(Position& pos);
// Depth for the child of `move`, called with the move already made.
int ChildDepth(int depth, const Position& pos, bool singleReply, bool mateThreat, Move move);
bool HasNullMoveMaterial(const Position& pos);
bool SkipNullVerification(const Position& pos);
