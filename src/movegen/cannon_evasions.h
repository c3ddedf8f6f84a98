#pragma once

// Evasions particular to a Cannon's check: a second screen on either side of
// the screen, moving an own screen off the line, and the double checks in
// which the screen's move also answers the other checker.

#include "board/position.h"
#include "movegen/movelist.h"

// The screen of the Cannon on `cannon` checking the King on `king`: the first
// piece seen from the King toward the Cannon, the unit step from the Cannon
// toward the King, and whether the check runs along a file.
struct Screen {
  int square;
  int step;
  bool alongFile;
};
Screen FindScreen(const Position& pos, int cannon, int king);

// A single Cannon check, after the captures of the Cannon.
void BlockCannonCheck(MoveList& list, const Position& pos, int cannon);

// Two checkers, a Cannon among them: the moves other than King steps.
void RookAndCannonEvasions(MoveList& list, const Position& pos, int rook, int cannon);
void TwoCannonEvasions(MoveList& list, const Position& pos, int cannon1, int cannon2);
void CannonAndKnightEvasions(MoveList& list, const Position& pos, int cannon, int knight);
void CannonAndPawnEvasions(MoveList& list, const Position& pos, int cannon, int pawn);
