#pragma once

// The shape of the evaluation network and of its file, shared by the engine
// that reads it and the trainer that writes it.
//
// Inputs: for each side's view, one per piece (own or the other side's,
// seven types) on each of the 90 points, the board turned half round for
// black so that each side sees its own back rank as rank 0. Both views share
// one hidden layer's weights, so a move changes a few columns of each.
//
// The float network: h = b1 + sum of W1's rows of the view's active inputs,
// for the side to move's view ("us") and the other's ("them");
//   score = OutputScale * (b2 + W2[0..H) . crelu(h_us) + W2[H..2H) . crelu(h_them))
// with crelu(x) = clamp(x, 0, 1), in the engine's score units.
//
// Integers: W1 and b1 times InputQuantum (int16), W2 times OutputQuantum
// (int16), b2 times InputQuantum * OutputQuantum (int32), so that
//   score = (b2 + sum W2 * clamp(h, 0, InputQuantum)) * OutputScale / (InputQuantum * OutputQuantum).
//
// The file, little-endian throughout:
//   char[4] NetworkMagic, u32 NetworkVersion, u32 NetworkInputs, u32 NetworkHidden,
//   i16 W1[NetworkInputs][NetworkHidden], i16 b1[NetworkHidden],
//   i16 W2[2 * NetworkHidden], i32 b2,
//   u32 CRC-32 (the IEEE polynomial, as zlib's) of every byte before it.

#include <cstddef>
#include <cstdint>

#include "board/types.h"

constexpr int NetworkPoints = 90;
constexpr int NetworkPieceTypes = 7;
constexpr int NetworkInputs = 2 * NetworkPieceTypes * NetworkPoints;
constexpr int NetworkHidden = 256;

constexpr int InputQuantum = 255;
constexpr int OutputQuantum = 64;
constexpr int OutputScale = 400;

constexpr char NetworkMagic[4] = {'Z', 'K', 'N', 'N'};
constexpr std::uint32_t NetworkVersion = 1;
constexpr std::size_t NetworkHeaderBytes = 16;
constexpr std::size_t NetworkFileBytes =
    NetworkHeaderBytes + 2 * (std::size_t{NetworkInputs} * NetworkHidden + NetworkHidden + 2 * NetworkHidden) + 4 + 4;

// A point 0..89 as `side` sees the board: rank * 9 + file, rank 0 its own
// back rank, file 0 file a from red's side (so i from black's).
constexpr int ViewPoint(int side, int square) {
  const int seen = side == Red ? square : MirrorSquare(square);
  return (12 - RankOf(seen)) * 9 + (FileOf(seen) - 3);
}

// The input of a piece of `pieceSide` and `type` on `square` in `view`'s view.
constexpr int NetworkInput(int view, int pieceSide, int type, int square) {
  return ((pieceSide == view ? 0 : NetworkPieceTypes) + (type - 1)) * NetworkPoints + ViewPoint(view, square);
}
