#pragma once

// Legality tests and the lists of legal moves.

#include "board/position.h"
#include "movegen/movelist.h"

// Whether a pseudo-legal move of a side NOT in check leaves its King safe,
// without making the move.
bool IsLegalMove(Move move, const Position& pos);
// Whether a move remembered from another node (killer, hash move) is a
// possible move of its piece here.
bool IsPseudoLegal(Move move, const Position& pos);
// Moves the piece on the board, tests the King directly and takes it back.
// Tests King safety only, not the piece's movement rules.
bool MoveKeepsKingSafe(Move move, Position& pos);

// Every legal move of the side to move: the evasions when in check, else the
// generated moves that IsLegalMove accepts.
void GenerateLegalMoves(MoveList& list, Position& pos);
// The legal moves without those that would complete a perpetual check of the
// mover's own (the moves the root search considers).
void GenerateRootMoves(MoveList& list, Position& pos);
// Whether `move` is one of the legal moves of the position. This is the test
// for moves that come from outside (the "position" command, book lines).
bool IsLegalInPosition(Move move, Position& pos);
