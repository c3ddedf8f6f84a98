// The shield of the side to move's King, from the sliding masks of its rank
// and file and the squares of the opponent's line pieces and Knights.

#include "movegen/king_shield.h"

#include "board/tables.h"
#include "movegen/append_moves.h"
#include "movegen/pins.h"

namespace {

// The King's rank and file seen from the King: the blockers toward `piece`
// (which shares a line with the King), nearest first.
struct KingLines {
  int king;
  const SlideSquares& rank;
  const SlideSquares& file;

  KingLines(const Position& pos, int king_) : king(king_), rank(RankSquaresOf(pos, king_)), file(FileSquaresOf(pos, king_)) {}

  int First(int piece) const {
    if (FileOf(piece) == FileOf(king)) return FileTarget(king, piece > king ? file.firstHigh : file.firstLow);
    return RankTarget(king, piece > king ? rank.firstHigh : rank.firstLow);
  }
  int Second(int piece) const {
    if (FileOf(piece) == FileOf(king)) return FileTarget(king, piece > king ? file.secondHigh : file.secondLow);
    return RankTarget(king, piece > king ? rank.secondHigh : rank.secondLow);
  }
};

// Which blocker `piece` is, seen from the King along their common line: 1, 2
// or 3, and 0 for none of these or no common line (a missing piece, square 0,
// shares no line with a board square).
int BlockerRank(const Position& pos, int king, int piece) {
  unsigned bit;
  const SlideMasks* masks;
  if (FileOf(piece) == FileOf(king)) {
    masks = &FileMasksOf(pos, king);
    bit = RankBit(piece);
  } else if (RankOf(piece) == RankOf(king)) {
    masks = &RankMasksOf(pos, king);
    bit = FileBit(piece);
  } else {
    return 0;
  }
  if (masks->firstMask & bit) return 1;
  if (masks->secondMask & bit) return 2;
  if (masks->thirdMask & bit) return 3;
  return 0;
}

}  // namespace

void FindKingShield(KingShield& shield, const Position& pos) {
  shield = KingShield{};
  const int side = static_cast<int>(pos.sideToMove), enemy = Opponent(side);
  const int king = KingSquare(pos, side);
  const KingLines lines(pos, king);

  for (int instance = 1; instance <= 2; ++instance) {
    // A Rook behind exactly one piece pins it.
    const int rook = PieceOf(pos, enemy, Rook, instance);
    if (BlockerRank(pos, king, rook) == 2) shield.pinned.Add(lines.First(rook));

    // A Cannon behind two pieces pins both; one that faces the King with
    // nothing between makes every square between a screen.
    const int cannon = PieceOf(pos, enemy, Cannon, instance);
    switch (BlockerRank(pos, king, cannon)) {
      case 1: {
        const int step = KingLineStep(cannon - king);
        for (int square = king + step; square != cannon; square += step) shield.blocked.Add(square);
        break;
      }
      case 3:
        shield.pinned.Add(lines.First(cannon));
        shield.pinned.Add(lines.Second(cannon));
        break;
      default: break;
    }

    // A piece on the leg of a Knight aimed at the King holds it off.
    const int knight = PieceOf(pos, enemy, Knight, instance);
    if (const int leg = KnightLegOffset(king - knight); knight != 0 && leg != 0) shield.pinned.Add(knight + leg);
  }

  // The only piece between the two Kings.
  const int enemyKing = KingSquare(pos, enemy);
  if (BlockerRank(pos, king, enemyKing) == 2) shield.pinned.Add(lines.First(enemyKing));
}
