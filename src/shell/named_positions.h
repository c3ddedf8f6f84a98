#pragma once

#include "board/position.h"

// The built-in test positions, known to "position" and "getspecialfen" by
// partly different names.

// "startpos": the initial position, red to move.
inline constexpr char StartPositionText[] = "fen rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1";
// The opening after red's first move: "opengamepos", and the position that
// replaces a rejected "position" argument.
inline constexpr char OpeningGameText[] =
    "fen rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1 moves h2e2";
// "midgamepos", and the game position until the first "position" command.
inline constexpr char MiddleGameText[] =
    "fen 1rbak1bnr/4a4/n8/p1p1p1p1p/3R4c/P7P/2P1c1P2/NC2B2CN/9/2BAKA2R w - - 0 9 moves f0e1";

// If the argument (after blanks and tabs) is a "position" name, or
// "startpos moves ..." (the initial position, then the moves), sets `pos`
// from its text and returns whether that succeeded; false, with nothing
// changed, for any other argument.
bool LoadNamedPosition(Position& pos, const char* argument);
// The text for a "getspecialfen" name, or "nothatpos".
const char* NamedFen(const char* argument);
