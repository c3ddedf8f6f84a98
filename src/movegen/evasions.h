#pragma once

// Moves of a side in check, built directly from the check summary: capture
// the checker, interpose, take a Cannon's screen away, or step the King. The
// list is exactly the legal moves of the position.

#include "board/attacks.h"
#include "board/position.h"
#include "movegen/movelist.h"

// `checks` must come from FindCheckers on this position and list at least
// one checker. The position is left as it was found.
void GenerateEvasions(MoveList& list, Position& pos, const CheckInfo& checks);
bool HasEvasion(Position& pos, const CheckInfo& checks);
// In check and without an evasion. A side with no move but not in check is
// not reported here.
bool IsCheckmated(Position& pos);
