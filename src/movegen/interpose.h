#pragma once

// Moves of the side in check onto one empty square that a check crosses: a
// Rook's line, a Knight's leg, or the line of a Cannon on either side of its
// screen. The generators differ only in the lines along which Rooks and
// Cannons may arrive, whether sideways Pawns count, and which pin clauses
// each kind of mover must pass (only those that can hold for it).

#include "board/position.h"
#include "movegen/movelist.h"

struct InterposeRule {
  bool alongRank;              // Rooks and Cannons may arrive along the square's rank
  bool alongFile;              // ... along its file
  bool sidewaysPawns;          // Pawns across the river may step in sideways
  unsigned rookPins;           // PinClause bits; 0 for no test
  unsigned cannonPinsOnFile;   // a Cannon arriving along the file
  unsigned cannonPinsOnRank;   // a Cannon arriving along the rank
  unsigned minorPins;          // Knights, Advisors, Bishops
  unsigned pawnPins;           // sideways Pawns
  int screen;                  // a piece that must not move (a Cannon's screen), or 0
};

// Appends, unscored, in the order Rooks, Cannons, Knights, then sideways
// Pawns (the square across the river) or Advisors and Bishops (own half).
void Interpose(MoveList& list, const Position& pos, int square, const InterposeRule& rule);

// Onto an empty square of a Rook's check line along a file or a rank.
void InterposeOnLine(MoveList& list, const Position& pos, int square, bool checkAlongFile);
// Onto an empty square off the King's lines (a Knight's leg).
void InterposeOnSquare(MoveList& list, const Position& pos, int square);
