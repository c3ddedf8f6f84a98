/*
 * Packs a position into a 32-byte record and unpacks it with checks. Both directions walk the
 * points in increasing order, and the n-th set bit of the point field owns the n-th four-bit code,
 * so no piece needs its square stored.
 */
#include "tools/training_record.h"

#include <algorithm>

#include "eval/network/layout.h"

namespace {

constexpr int PointCount = NetworkPoints;
constexpr int MaxPieces = 32;

// The board square of point p of red's view (the inverse of ViewPoint(Red, ...)).
constexpr int SquareOfPoint(int point) { return MakeSquare(12 - point / 9, point % 9 + 3); }
static_assert(ViewPoint(Red, SquareOfPoint(0)) == 0 && ViewPoint(Red, SquareOfPoint(89)) == 89);

}  // namespace

TrainingRecord EncodeRecord(const Position& pos, int score, GameResult result) {
  // Zeroed because the bits and codes below are ORed in.
  TrainingRecord record{};
  int pieces = 0;
  for (int point = 0; point < PointCount && pieces < MaxPieces; ++point) {
    const int slot = pos.board[SquareOfPoint(point)];
    if (slot == 0) continue;
    record[point / 8] |= static_cast<std::uint8_t>(1 << (point % 8));
    const int code = (SlotSide(slot) == Red ? 0 : 8) + SlotType(slot) - 1;
    record[12 + pieces / 2] |= static_cast<std::uint8_t>(code << (pieces % 2 * 4));
    ++pieces;
  }
  record[28] = pos.sideToMove == Red ? 0 : 1;
  record[29] = static_cast<std::uint8_t>(result);
  const auto bits = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(score, -32768, 32767)));
  record[30] = static_cast<std::uint8_t>(bits & 0xFF);
  record[31] = static_cast<std::uint8_t>(bits >> 8);
  return record;
}

bool DecodeRecord(const TrainingRecord& record, DecodedRecord& decoded) {
  if (record[28] > 1 || record[29] > 2) return false;
  decoded.pieceCount = 0;
  // Covers all 96 bits, not just 90, so that a stray bit in the last six is rejected.
  for (int point = 0; point < 96; ++point) {
    if ((record[point / 8] >> (point % 8) & 1) == 0) continue;
    // With 32 pieces read, a further index would take byte 28, the side to move, for a piece code.
    if (point >= PointCount || decoded.pieceCount == MaxPieces) return false;
    const int index = decoded.pieceCount;
    const int code = record[12 + index / 2] >> (index % 2 * 4) & 15;
    if ((code & 7) == 7) return false;
    decoded.pieces[index] = {code < 8 ? Red : Black, (code & 7) + 1, SquareOfPoint(point)};
    ++decoded.pieceCount;
  }
  decoded.sideToMove = record[28] == 0 ? Red : Black;
  decoded.result = static_cast<GameResult>(record[29]);
  // Bytes FE FF join to 65534, which the int16 cast turns into -2.
  decoded.score = static_cast<std::int16_t>(record[30] | record[31] << 8);
  return true;
}
