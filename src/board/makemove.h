#pragma once

// Making and taking back moves. The state saved by a make must be handed back,
// unchanged, to the matching unmake, strictly last in, first out. None of
// these checks the move: callers pass moves that are at least pseudo-legal.

#include "board/position.h"
#include "board/zobrist.h"

struct UndoRecord {
  ZobristKey zobristKey;
  std::uint32_t quietPlyCount;
};

void UnmakeMove(Position& pos, Move move, const UndoRecord& undo);

// The key the position will have once `move` is made (the search prefetches
// the table entry with it before making the move).
inline ZobristKey KeyAfterMove(const Position& pos, Move move) {
  const int from = FromSquare(move), to = ToSquare(move);
  const int movingCode = SlotCode(pos.board[from]), capturedCode = SlotCode(pos.board[to]);
  ZobristKey key = pos.zobristKey;
  key ^= zobristPiece[movingCode * 256 + from];
  key ^= zobristPiece[from];
  key ^= zobristPiece[capturedCode * 256 + to];  // the empty-square key when nothing is taken
  key ^= zobristPiece[movingCode * 256 + to];
  key ^= zobristSide;
  return key;
}

// MakeMove for a caller that holds the new key already: `keyAfter` must be
// KeyAfterMove(pos, move).
void MakeMove(Position& pos, Move move, ZobristKey keyAfter, UndoRecord& undo);
inline void MakeMove(Position& pos, Move move, UndoRecord& undo) { MakeMove(pos, move, KeyAfterMove(pos, move), undo); }

// The side to move passes; the history records NullMove.
void MakeNullMove(Position& pos, UndoRecord& undo);
void UnmakeNullMove(Position& pos, const UndoRecord& undo);

// Whether `move` of the side to move will attack the opponent's King once it
// is made (MakeMove records this in the history entry), found before making
// it. As in any legal play, that King must not be attacked now. Most moves
// touch no line of the King and no Knight leg beside it, and are settled on
// the board as it is; the others read the board as the move would leave it.
bool GivesCheckBeforeMaking(const Position& pos, Move move);

// Moves the piece on the board and masks alone, for a legality probe.
// Returns the captured slot (0 for none), which UnmakeOnBoard needs.
int MakeOnBoard(Position& pos, Move move);
void UnmakeOnBoard(Position& pos, Move move, int captured);
