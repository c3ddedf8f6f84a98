#pragma once

// The endgame recogniser: ordered material rules that declare a side's
// material a known win or a known draw against what the opponent has left.

#include "board/position.h"
#include "eval/evaluate.h"

constexpr int WinBonus = 1000;
constexpr int NoVerdict = 3002;

// sums[1] is red's, sums[2] black's. Returns a score for the side to move, or
// NoVerdict. Some rules clear the state's nullMoveAllowed; on the root run
// (atRoot), the rules that make the rest of a search skip the recogniser set
// its endgameRecognizedAtRoot.
int RecognizeEndgame(const Position& pos, const int sums[3], MaterialEvaluation& state, bool atRoot);
// Sum of the Cannon palace table over the side's two Cannon slots.
int CannonPalaceBonus(const Position& pos, int side);
