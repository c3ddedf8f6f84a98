#pragma once

// Legality tests and the lists of legal moves.

#include "board/position.h"
#include "board/tables.h"
#include "movegen/king_shield.h"
#include "movegen/movelist.h"

// Whether a pseudo-legal move of a side NOT in check leaves its King safe,
// without making the move.
bool IsLegalMove(Move move, const Position& pos);
// The same test for one of the node's moves. Inline, as the search asks it of
// every move it tries: a move far from the King's lines is legal at once, the
// node's shield (found at the first move that comes near them) settles most
// others, and King moves and the shield's squares take the full test.
inline bool IsLegalMove(Move move, const Position& pos, NodeLegality& legality) {
  const int from = FromSquare(move), to = ToSquare(move);
  const int king = KingSquare(pos, static_cast<int>(pos.sideToMove));
  if (SlotType(pos.board[from]) != King) {
    if (StaysClearOfKing(from, to, king)) return true;
    if (!legality.found) {
      FindKingShield(legality.shield, pos);
      legality.found = true;
    }
    if (legality.shield.Clears(from, to)) return true;
  }
  return IsLegalMove(move, pos);
}
// The test for a move of a list whose every move is asked, with the shield
// found beforehand: King moves and the shield's squares take the full test.
inline bool IsLegalMove(Move move, const Position& pos, const KingShield& shield) {
  const int from = FromSquare(move), to = ToSquare(move);
  if (SlotType(pos.board[from]) != King && shield.Clears(from, to)) return true;
  return IsLegalMove(move, pos);
}
// Keeps the moves of a generated list (side not in check) that are legal.
void FilterLegalMoves(MoveList& list, Position& pos);
// Whether a move remembered from another node (killer, hash move) is a
// possible move of its piece here.
bool IsPseudoLegal(Move move, const Position& pos);
// Moves the piece on the board, tests the King directly and takes it back.
// Tests King safety only, not the piece's movement rules.
bool MoveKeepsKingSafe(Move move, Position& pos);

// Every legal move of the side to move: the evasions when in check, else the
// generated moves that IsLegalMove accepts.
void GenerateLegalMoves(MoveList& list, Position& pos);
// How many moves GenerateLegalMoves lists, counted without keeping them or
// scoring their captures.
int CountLegalMoves(Position& pos);
// The legal moves without those that would complete a perpetual check of the
// mover's own (the moves the root search considers).
void GenerateRootMoves(MoveList& list, Position& pos);
// Whether `move` is one of the legal moves of the position. This is the test
// for moves that come from outside (the "position" command, book lines).
bool IsLegalInPosition(Move move, Position& pos);
