#pragma once

// Piece values and piece-square tables, from red's point of view; a black
// piece on square sq is looked up at 254 - sq (the board given half a turn).

#include <cstdint>

#include "board/types.h"

extern const std::uint8_t PieceValue[8];                // by PieceType
extern const std::int8_t PieceSquareTable[8 * 256];     // [type << 8 | square]

inline int PlacementBonus(int type, int side, int square) {
  return PieceSquareTable[(type << 8) | (side == Red ? square : 254 - square)];
}
