#pragma once

// Piece values and piece-square tables, from red's point of view; a black
// piece is looked up at its MirrorSquare.

#include <cstdint>

#include "board/types.h"

extern const std::uint8_t PieceValue[8];                // by PieceType
extern const std::int8_t PieceSquareTable[8 * 256];     // [type << 8 | square]

inline int PlacementBonus(int type, int side, int square) {
  return PieceSquareTable[(type << 8) | (side == Red ? square : MirrorSquare(square))];
}
