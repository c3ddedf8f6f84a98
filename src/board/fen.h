#pragma once

// FEN text: the board field and the side letter are read; the engine keeps
// its own count of plies since the last capture.

#include "board/position.h"

// Longest text WriteFen produces, terminator included.
constexpr int FenBufferSize = 128;

// Why ReadFen refuses a text: the first fault found, reading the board field
// from the top rank down, then the side, then the position as a whole.
enum class FenError {
  None,
  NoSide,                // the text ends inside the board field or right after it
  UnknownCharacter,      // in the board field: not a piece letter, a digit or '/'
  TooManyRanks,          // more than 10
  TooManyFiles,          // more than 9 on a rank
  TooManyOfAKind,        // more than 2 Rooks, Cannons, Knights, Advisors or Bishops, or 5 Pawns, of a side
  TwoKings,              // of one side
  NoKing,                // of a side
  KingOutsidePalace,
  AdvisorOutsidePalace,
  BishopAcrossRiver,
  SideNotToMoveInCheck,  // from a piece
  KingsFace,             // on an open file, which leaves the side not to move in check as well
};

// A short sentence for the user, without a final stop.
const char* FenErrorText(FenError error);

// Builds `pos` from text that starts with the board field (leading blanks and
// tabs allowed). False on text the engine cannot take; `pos` must then not be
// used.
bool ReadFen(Position& pos, const char* text);
// The same, and `error` says why it refused the text (FenError::None when it
// took it).
bool ReadFen(Position& pos, const char* text, FenError& error);
// Board, side letter, " - - " and quietPlyCount / 2 + 1.
void WriteFen(const Position& pos, char buffer[FenBufferSize]);
