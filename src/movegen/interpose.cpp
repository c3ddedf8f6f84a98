// Interpositions against a check.

#include "movegen/interpose.h"

#include "board/tables.h"
#include "movegen/append_moves.h"
#include "movegen/pins.h"

namespace {

inline bool Free(const Position& pos, int square, unsigned clauses) {
  return clauses == 0 || !IsPinned(pos, square, Opponent(static_cast<int>(pos.sideToMove)), clauses);
}

inline bool IsOwnPawn(const Position& pos, int square, int side) {
  return SlotCode(pos.board[square]) == PieceCode(side, Pawn);
}

}  // namespace

void Interpose(MoveList& list, const Position& pos, int q, const InterposeRule& rule) {
  const int side = static_cast<int>(pos.sideToMove);
  const SlideMasks& rank = RankMasksOf(pos, q);
  const SlideMasks& file = FileMasksOf(pos, q);
  const auto add = [&](int from, unsigned clauses) {
    if (from != rule.screen && Free(pos, from, clauses)) AppendQuiet(list, from, q);
  };

  // Rooks and Cannons with a clear path along one of the allowed lines.
  for (const int type : {Rook, Cannon}) {
    for (int instance = 1; instance <= 2; ++instance) {
      const int from = PieceOf(pos, side, type, instance);
      if (rule.alongFile && FileOf(from) == FileOf(q) && (file.firstMask & RankBit(from)))
        add(from, type == Rook ? rule.rookPins : rule.cannonPinsOnFile);
      else if (rule.alongRank && RankOf(from) == RankOf(q) && (rank.firstMask & FileBit(from)))
        add(from, type == Rook ? rule.rookPins : rule.cannonPinsOnRank);
    }
  }
  for (int instance = 1; instance <= 2; ++instance) {
    const int from = PieceOf(pos, side, Knight, instance);
    const int leg = KnightLegOffset(q - from);
    if (from != 0 && leg != 0 && pos.board[from + leg] == 0) add(from, rule.minorPins);
  }
  if (AcrossRiver(side, q)) {
    if (rule.sidewaysPawns) {
      if (IsOwnPawn(pos, q - 1, side)) add(q - 1, rule.pawnPins);
      if (IsOwnPawn(pos, q + 1, side)) add(q + 1, rule.pawnPins);
    }
    return;
  }
  if (InPalace[q]) {
    for (int instance = 1; instance <= 2; ++instance) {
      const int from = PieceOf(pos, side, Advisor, instance);
      if (StepKind(from - q) == 2) add(from, rule.minorPins);
    }
  }
  for (int instance = 1; instance <= 2; ++instance) {
    const int from = PieceOf(pos, side, Bishop, instance);
    if (StepKind(from - q) == 3 && pos.board[(from + q) / 2] == 0) add(from, rule.minorPins);
  }
  // A Pawn that has not crossed steps forward onto its own half only from
  // behind its starting rank, where a position set up by FEN may hold one.
  const int behind = BehindOf(q, side);
  if (IsOwnPawn(pos, behind, side)) add(behind, AllPins);
}

void InterposeOnLine(MoveList& list, const Position& pos, int square, bool checkAlongFile) {
  // Rooks and Cannons cross the line, so they stand on no other line of the
  // King; a Cannon moving along a rank may still leave the Kings' file.
  const InterposeRule rule = {
      .alongRank = checkAlongFile,
      .alongFile = !checkAlongFile,
      .sidewaysPawns = checkAlongFile,
      .rookPins = LinePins,
      .cannonPinsOnFile = LinePins,
      .cannonPinsOnRank = AllPins,
      .minorPins = AllPins,
      .pawnPins = AllPins,
      .screen = 0,
  };
  Interpose(list, pos, square, rule);
}

void InterposeOnSquare(MoveList& list, const Position& pos, int square) {
  const InterposeRule rule = {
      .alongRank = true,
      .alongFile = true,
      .sidewaysPawns = true,
      .rookPins = LinePins,
      .cannonPinsOnFile = LinePins,
      .cannonPinsOnRank = AllPins,
      .minorPins = AllPins,
      .pawnPins = AllPins,
      .screen = 0,
  };
  Interpose(list, pos, square, rule);
}
