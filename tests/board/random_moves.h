#pragma once

// A plain move maker for board tests, independent of the engine's move
// generators: legal moves found by trying every pseudo-legal move.

#include <random>
#include <vector>

#include "board/position.h"

// Every move of the side to move that follows the piece's pattern, lands on
// an empty square or an enemy piece other than the King, and leaves the
// mover's King neither attacked nor facing the other King.
std::vector<Move> LegalMovesForTests(Position& pos);

// Plays up to `plies` random legal moves (fewer if the side to move has none).
void PlayRandomMoves(Position& pos, int plies, std::mt19937& random);
