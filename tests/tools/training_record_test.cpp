// The training record: a position and its labels survive the 32 bytes, and
// bytes that are no record are refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "board/fen.h"
#include "tools/training_record.h"

namespace {

// An empty square holds slot 0, so the test on the slot skips it.
std::vector<RecordedPiece> PiecesOf(const Position& pos) {
  std::vector<RecordedPiece> pieces;
  for (int square = 0; square < 256; ++square)
    if (const int slot = pos.board[square]) pieces.push_back({SlotSide(slot), SlotType(slot), square});
  return pieces;
}

// The decoder may list pieces in another order, so both lists, taken as copies, are sorted first;
// a square holds one piece, so the order is unambiguous. std::equal with both ends given also
// fails on lists of different length.
bool SamePieces(std::vector<RecordedPiece> a, std::vector<RecordedPiece> b) {
  const auto bySquare = [](const RecordedPiece& x, const RecordedPiece& y) { return x.square < y.square; };
  std::sort(a.begin(), a.end(), bySquare);
  std::sort(b.begin(), b.end(), bySquare);
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const RecordedPiece& x, const RecordedPiece& y) {
    return x.side == y.side && x.type == y.type && x.square == y.square;
  });
}

struct RoundTrip {
  const char* fen;
  int score;
  GameResult result;
};

TEST(TrainingRecord, KeepsThePositionAndItsLabels) {
  // The scores of 32000 either way lie close to the ends of an int16 and must come back unclamped.
  const RoundTrip cases[] = {
      {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w", 12, GameResult::Drawn},
      {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR b", -7, GameResult::RedWon},
      // Pieces on both corners (points 0 and 89) and a lone pair of Kings.
      {"R3k3r/9/9/9/9/9/9/9/9/r3K3R b", -32000, GameResult::RedLost},
      {"4k4/9/9/9/9/9/9/9/9/4K4 w", 32000, GameResult::Drawn},
  };
  for (const RoundTrip& c : cases) {
    Position pos;
    ASSERT_TRUE(ReadFen(pos, c.fen)) << c.fen;
    DecodedRecord decoded;
    ASSERT_TRUE(DecodeRecord(EncodeRecord(pos, c.score, c.result), decoded)) << c.fen;
    EXPECT_TRUE(SamePieces(PiecesOf(pos), {decoded.pieces, decoded.pieces + decoded.pieceCount})) << c.fen;
    EXPECT_EQ(decoded.sideToMove, static_cast<int>(pos.sideToMove)) << c.fen;
    EXPECT_EQ(decoded.score, c.score) << c.fen;
    EXPECT_EQ(decoded.result, c.result) << c.fen;
  }
}

TEST(TrainingRecord, ClampsAScoreBeyondSixteenBits) {
  Position pos;
  ASSERT_TRUE(ReadFen(pos, "4k4/9/9/9/9/9/9/9/9/4K4 w"));
  DecodedRecord decoded;
  // Cut to 16 bits, 40000 would read -25536 and turn a win into a loss.
  ASSERT_TRUE(DecodeRecord(EncodeRecord(pos, 40000, GameResult::Drawn), decoded));
  EXPECT_EQ(decoded.score, 32767);
}

TEST(TrainingRecord, RefusesBytesThatAreNoRecord) {
  Position pos;
  ASSERT_TRUE(ReadFen(pos, "4k4/9/9/9/9/9/9/9/9/4K4 w"));
  const TrainingRecord good = EncodeRecord(pos, 0, GameResult::Drawn);
  struct Fault {
    const char* what;
    int byte;
    std::uint8_t value;
  };
  // Each fault is ORed into a sound record. Byte 11 begins at point 88, so 0x04 sets point 90, the
  // first off the board. For the side to move, 2 ORed with 0 or 1 gives 2 or 3, neither of them a
  // side; a result ORed with 3 is 3 whatever it was.
  const Fault faults[] = {
      {"a point beyond 89", 11, 0x04},
      {"a piece code of type 8", 12, 0x07},
      {"a side to move of 2", 28, 2},
      {"a result of 3", 29, 3},
  };
  for (const Fault& f : faults) {
    TrainingRecord bad = good;
    bad[f.byte] |= f.value;
    DecodedRecord decoded;
    EXPECT_FALSE(DecodeRecord(bad, decoded)) << f.what;
  }
  TrainingRecord crowded{};
  // Points 0 to 39 are all on the board, so it is their number that is wrong, not their place.
  for (int byte = 0; byte < 5; ++byte) crowded[byte] = 0xFF;  // 40 points set
  DecodedRecord decoded;
  EXPECT_FALSE(DecodeRecord(crowded, decoded)) << "more than 32 pieces";
}

}  // namespace
