#pragma once

// The built-in test positions, known to "position" and "getspecialfen" by
// partly different names.

#include <string>

#include "movegen/position_text.h"

// The opening after red's first move: "opengamepos".
inline constexpr char OpeningGameText[] =
    "fen rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1 moves h2e2";
// "midgamepos", and the game position until the first "position" command.
inline constexpr char MiddleGameText[] =
    "fen 1rbak1bnr/4a4/n8/p1p1p1p1p/3R4c/P7P/2P1c1P2/NC2B2CN/9/2BAKA2R w - - 0 9 moves f0e1";

// The position text of a "position" argument: a built-in position's text
// for its name, the initial position's text with the moves for "startpos
// moves ...", and any other argument as it is.
std::string NamedPositionText(const char* argument);
// The text for a "getspecialfen" name, or "nothatpos".
const char* NamedFen(const char* argument);
