#pragma once

// Piece values and the placement bonus of every piece on every square.

#include <array>
#include <cstdint>

#include "board/types.h"

extern const std::uint8_t PieceValue[8];  // by PieceType

// The bonus tables by piece code, [code << 8 | square], black's planes
// already mirrored: the search reads a bonus for every move it makes or
// settles, and a lookup by the moving slot's code needs no test of its side.
extern const std::array<std::int8_t, 24 * 256> PlacementByCode;

// The bonus of the piece with code `code` (a slot's SlotCode) on `square`.
inline int PlacementBonusOfCode(int code, int square) { return PlacementByCode[code << 8 | square]; }
inline int PlacementBonus(int type, int side, int square) { return PlacementBonusOfCode(PieceCode(side, type), square); }
