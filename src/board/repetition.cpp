// Repetition detection: walk the history backwards, tracking the pieces that
// moved, until every one of them stands where it stands now.

#include "board/repetition.h"

#include "board/makemove.h"
#include "search/score.h"

namespace {

// The pieces met on the walk: where each stands now and where it stood at the
// point the walk has reached. Each history entry adds at most one piece.
struct TrackedPieces {
  std::uint8_t present[HistoryCapacity];
  std::uint8_t walk[HistoryCapacity];
  int count = 0;
  int away = 0;  // tracked pieces whose walk square differs from the present one

  int Find(int square) const {
    for (int i = 0; i < count; ++i)
      if (walk[i] == square) return i;
    return -1;
  }
};

}  // namespace

std::uint32_t RepetitionFlags(const Position& pos, int n) {
  // Only a move made from a position in the same bucket can lead back here.
  if (pos.firstSeen[pos.zobristKey.low & 1023] == 0xFFFF) return 0;

  TrackedPieces tracked;
  bool checkerSelf = true, checkerOther = true;
  bool byOther = true;  // the entry about to be read was made by the side not to move
  int found = 0;
  for (int index = static_cast<int>(pos.historyCount) - 1; index >= 0; --index) {
    const HistoryEntry& entry = pos.moveHistory[index];
    // A pass or a capture: no earlier position can equal the present one.
    if (entry.move == NullMove || entry.captured != 0) return 0;
    if (!entry.givesCheck) (byOther ? checkerOther : checkerSelf) = false;

    const int from = FromSquare(entry.move), to = ToSquare(entry.move);
    const int piece = tracked.Find(to);
    if (piece >= 0) {
      tracked.away += (from != tracked.present[piece]) - (to != tracked.present[piece]);
      tracked.walk[piece] = static_cast<std::uint8_t>(from);
      // After an even number of plies the same side is to move as now.
      if (!byOther && tracked.away == 0 && ++found == n) {
        std::uint32_t flags = RepetitionFound;
        if (checkerSelf) flags |= SideToMoveChecked;
        if (checkerOther) flags |= OtherSideChecked;
        return flags;
      }
    } else {
      tracked.present[tracked.count] = static_cast<std::uint8_t>(to);
      tracked.walk[tracked.count] = static_cast<std::uint8_t>(from);
      ++tracked.count;
      ++tracked.away;
    }
    byOther = !byOther;
  }
  return 0;
}

int RepetitionScore(std::uint32_t flags) {
  if (flags & SideToMoveChecked) return RepetitionLoss;
  if (flags & OtherSideChecked) return -RepetitionLoss;
  return DrawScore;
}

bool LeadsToForbiddenRepetition(Move move, Position& pos) {
  UndoRecord undo;
  MakeMove(pos, move, undo);
  const std::uint32_t flags = RepetitionFlags(pos, 1);
  UnmakeMove(pos, move, undo);
  return (flags & OtherSideChecked) != 0;
}
