#pragma once

// One position of the training data, in 32 bytes (docs/training_data.md):
//   bytes 0..11   which of the 90 points hold a piece, bit p of the
//                 little-endian 96-bit field for point p (red's view:
//                 rank * 9 + file, rank 0 red's back rank, file 0 file a)
//   bytes 12..27  the pieces of those points in increasing point order, four
//                 bits each, the low half of a byte first: 0..6 red's Rook,
//                 Cannon, Knight, King, Advisor, Bishop, Pawn, 8..14 black's
//   byte 28       the side to move: 0 red, 1 black
//   byte 29       the game's result for red: 0 lost, 1 drawn, 2 won
//   bytes 30..31  the search's score for the side to move, int16, little-endian,
//                 in the engine's score units
// A record holds no more than 32 pieces, which every position of a game has.

#include <array>
#include <cstdint>

#include "board/position.h"

constexpr int TrainingRecordBytes = 32;
using TrainingRecord = std::array<std::uint8_t, TrainingRecordBytes>;

enum class GameResult : std::uint8_t { RedLost = 0, Drawn = 1, RedWon = 2 };

struct RecordedPiece {
  int side;    // Red or Black
  int type;    // PieceType
  int square;  // Square
};

struct DecodedRecord {
  RecordedPiece pieces[32];
  int pieceCount;
  int sideToMove;  // Red or Black
  GameResult result;
  int score;  // for the side to move
};

TrainingRecord EncodeRecord(const Position& pos, int score, GameResult result);
// Writes the game's result into a record made before the game had ended.
inline void SetRecordResult(TrainingRecord& record, GameResult result) { record[29] = static_cast<std::uint8_t>(result); }
// False when the bytes are no record: a piece code out of range, more than
// 32 points set, a bit beyond point 89, a bad side or result.
bool DecodeRecord(const TrainingRecord& record, DecodedRecord& decoded);
