#pragma once

// Helpers for the move-generation tests: positions from FEN, move lists as
// text, and the positions of the shared perft reference file.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/position.h"
#include "movegen/movelist.h"
#include "position_checks.h"

// The position record is large; tests keep it on the heap.
using PositionPtr = std::unique_ptr<Position>;

// LoadFen into a position of its own; fails the test on a rejected FEN.
PositionPtr FromFen(const std::string& fen);

// The moves of a list as text, in list order.
std::vector<std::string> MoveTexts(const MoveList& list);

// "board side" of every position in the perft reference file.
std::vector<std::string> PerftPositions();

// The legal moves by the slow, sure route: every pseudo-legal move that
// leaves the King safe on the board.
void ReferenceLegalMoves(MoveList& list, Position& pos);
