// Repetition detection: take the moves back one by one on a copy of the
// board until it equals the present board again.

#include "board/repetition.h"

#include <cstring>

#include "board/makemove.h"
#include "board/score.h"

std::uint32_t RepetitionFlags(const Position& pos, int n) {
  // Only a move made from a position in the same bucket can lead back here.
  if (pos.firstSeen[RepetitionBucket(pos.zobristKey)] == NotSeen) return 0;

  // The board as it stood at the point the walk has reached, and the number
  // of squares on which it differs from the present one. Squares are compared
  // by piece code, not slot, so that two pieces of a kind that have traded
  // places still repeat the position.
  std::uint8_t walk[256];
  std::memcpy(walk, pos.board, sizeof walk);
  const auto differs = [&](int square) { return SlotCode(walk[square]) != SlotCode(pos.board[square]) ? 1 : 0; };
  int differing = 0;

  bool checkerSelf = true, checkerOther = true;
  bool byOther = true;  // the entry about to be read was made by the side not to move
  int found = 0;
  for (int index = static_cast<int>(pos.historyCount) - 1; index >= 0; --index) {
    const HistoryEntry& entry = pos.moveHistory[index];
    // A pass or a capture: no earlier position can equal the present one.
    if (entry.move == NullMove || entry.captured != 0) return 0;
    if (!entry.givesCheck) (byOther ? checkerOther : checkerSelf) = false;

    const int from = FromSquare(entry.move), to = ToSquare(entry.move);
    differing -= differs(from) + differs(to);
    walk[from] = walk[to];
    walk[to] = 0;
    differing += differs(from) + differs(to);
    // After an even number of plies the same side is to move as now.
    if (!byOther && differing == 0 && ++found == n) {
      std::uint32_t flags = RepetitionFound;
      if (checkerSelf) flags |= SideToMoveChecked;
      if (checkerOther) flags |= OtherSideChecked;
      return flags;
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
