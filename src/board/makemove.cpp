// Making and taking back moves. These run at every node of the search, so
// each is a fixed sequence of array updates: no loop, no recount.

#include "board/makemove.h"

#include "board/tables.h"
#include "board/zobrist.h"

namespace {

inline void SetOccupied(Position& pos, int square) {
  pos.rankMask[RankOf(square)] |= static_cast<std::uint16_t>(1u << FileOf(square));
  pos.fileMask[FileOf(square)] |= static_cast<std::uint16_t>(1u << RankOf(square));
}

inline void SetEmpty(Position& pos, int square) {
  pos.rankMask[RankOf(square)] &= static_cast<std::uint16_t>(~(1u << FileOf(square)));
  pos.fileMask[FileOf(square)] &= static_cast<std::uint16_t>(~(1u << RankOf(square)));
}

// Adds `delta` (+1 or -1) to every counter of the captured piece.
inline void CountCaptured(Position& pos, int slot, int delta) {
  const int code = SlotCode(slot), type = SlotType(slot), side = SlotSide(slot);
  const int pieceClass = PieceClassOf(type);
  pos.typeCount[type] = static_cast<std::uint8_t>(pos.typeCount[type] + delta);
  pos.pieceCount[code] = static_cast<std::uint8_t>(pos.pieceCount[code] + delta);
  pos.sideCount[side] += delta;
  pos.classCount[pieceClass] += delta;
  pos.classCountBySide[side][pieceClass] += delta;
}

// The board as the check test reads it: the pieces' squares, which squares
// are empty, and the masks of the lines of a square. MadeBoard is the
// position itself, once the move is made; BoardAfterMove shows the position
// as a move not yet made would leave it, the mover on `to` and `from` empty.
struct MadeBoard {
  const Position& pos;

  int SquareOf(int slot) const { return pos.slotSquare[slot]; }
  bool Empty(int square) const { return pos.board[square] == 0; }
  const SlideMasks& RankMasks(int square) const { return RankMasksOf(pos, square); }
  const SlideMasks& FileMasks(int square) const { return FileMasksOf(pos, square); }
};

struct BoardAfterMove {
  const Position& pos;
  int from, to, moving;

  int SquareOf(int slot) const { return slot == moving ? to : pos.slotSquare[slot]; }
  bool Empty(int square) const { return square == from || (square != to && pos.board[square] == 0); }
  const SlideMasks& RankMasks(int square) const {
    unsigned mask = pos.rankMask[RankOf(square)];
    if (RankOf(from) == RankOf(square)) mask &= ~(1u << FileOf(from));
    if (RankOf(to) == RankOf(square)) mask |= 1u << FileOf(to);
    return ::RankMasks[RankEntryIndex(mask, square)];
  }
  const SlideMasks& FileMasks(int square) const {
    unsigned mask = pos.fileMask[FileOf(square)];
    if (FileOf(from) == FileOf(square)) mask &= ~(1u << RankOf(from));
    if (FileOf(to) == FileOf(square)) mask |= 1u << RankOf(to);
    return ::FileMasks[FileEntryIndex(mask, square)];
  }
};

// A Rook (Cannon) of `side` stands on a line of `king` with nothing
// (exactly one piece) between.
template <typename Board>
inline bool SliderChecks(const Board& board, int side, int type, int king, const SlideMasks& rankMasks,
                         const SlideMasks& fileMasks, std::uint16_t SlideMasks::*blocker) {
  for (int instance = 1; instance <= 2; ++instance) {
    const int sq = board.SquareOf(SlotOf(side, type, instance));
    if (FileOf(sq) == FileOf(king) && ((fileMasks.*blocker) & RankBit(sq))) return true;
    if (RankOf(sq) == RankOf(king) && ((rankMasks.*blocker) & FileBit(sq))) return true;
  }
  return false;
}

// The mover gave no check before the move, so a check after it comes from the
// moved piece or runs through a square the move changed: a line of the King
// (Rooks, Cannons, Pawns) or, vacated, a Knight's leg diagonally next to the
// King. For a move that stays clear of the King (StaysClearOfKing) only a
// Knight landing on `to` can check, and its leg (never the from-square of a
// Knight move) reads the same before and after the move.
inline bool KnightLandsChecking(const Position& pos, int type, int to, int king) {
  const int leg = KnightLegOffset(king - to);
  return type == Knight && leg != 0 && pos.board[to + leg] == 0;
}

// The check of a move that touches a line of the King or a Knight's leg
// beside it, read on the board as the move leaves it, with the piece of
// `type` on `to`.
template <typename Board>
bool CheckNearKing(const Board& board, int to, int type, int side, int king) {
  const SlideMasks& rankMasks = board.RankMasks(king);
  const SlideMasks& fileMasks = board.FileMasks(king);

  // A King move cannot uncover a Rook: the Kings never share a rank, and
  // between them on a file there is always a piece.
  if (type != King && SliderChecks(board, side, Rook, king, rankMasks, fileMasks, &SlideMasks::firstMask)) return true;
  if (SliderChecks(board, side, Cannon, king, rankMasks, fileMasks, &SlideMasks::secondMask)) return true;
  // King, Advisor and Bishop never stand where a Knight leg or a Pawn check matters.
  if (type == King || type == Advisor || type == Bishop) return false;
  for (int instance = 1; instance <= 2; ++instance) {
    const int knight = board.SquareOf(SlotOf(side, Knight, instance));
    const int leg = KnightLegOffset(king - knight);
    if (leg != 0 && board.Empty(knight + leg)) return true;
  }
  if (type != Pawn) return false;
  return to == king - 1 || to == king + 1 || to == BehindOf(king, side);
}

// Whether the move of a piece of `type` and `side` from `from` to `to` checks,
// with `after` the board as the move leaves it. Inline, as MakeMove asks it of
// every move: most are settled at once.
template <typename Board>
inline bool GivesCheck(const Position& pos, const Board& after, int from, int to, int type, int side) {
  const int king = KingSquare(pos, Opponent(side));
  if (StaysClearOfKing(from, to, king)) return KnightLandsChecking(pos, type, to, king);
  return CheckNearKing(after, to, type, side, king);
}

}  // namespace

bool GivesCheckBeforeMaking(const Position& pos, Move move) {
  const int from = FromSquare(move), to = ToSquare(move);
  const int side = static_cast<int>(pos.sideToMove), moving = pos.board[from];
  return GivesCheck(pos, BoardAfterMove{pos, from, to, moving}, from, to, SlotType(moving), side);
}

void MakeMove(Position& pos, Move move, ZobristKey keyAfter, UndoRecord& undo) {
  const int from = FromSquare(move), to = ToSquare(move);
  const int side = static_cast<int>(pos.sideToMove);
  const int moving = pos.board[from], captured = pos.board[to];
  const int movingType = SlotType(moving);

  undo.zobristKey = pos.zobristKey;
  undo.quietPlyCount = pos.quietPlyCount;

  if (captured) CountCaptured(pos, captured, -1);

  pos.slotSquare[moving] = static_cast<std::uint8_t>(to);
  pos.slotSquare[captured] = 0;  // slot 0 is never a piece
  pos.board[from] = 0;
  pos.board[to] = static_cast<std::uint8_t>(moving);
  SetEmpty(pos, from);
  SetOccupied(pos, to);

  std::uint16_t& seen = pos.firstSeen[RepetitionBucket(pos.zobristKey)];
  if (seen == NotSeen) seen = static_cast<std::uint16_t>(pos.historyCount);

  pos.zobristKey = keyAfter;
  pos.sideToMove ^= 3;
  pos.quietPlyCount = captured ? 0 : pos.quietPlyCount + 1;

  HistoryEntry& entry = pos.moveHistory[pos.historyCount++];
  entry.move = move;
  entry.captured = static_cast<std::uint8_t>(captured);
  entry.givesCheck = GivesCheck(pos, MadeBoard{pos}, from, to, movingType, side) ? 1 : 0;
}

void UnmakeMove(Position& pos, Move move, const UndoRecord& undo) {
  const int from = FromSquare(move), to = ToSquare(move);
  pos.historyCount -= 1;
  pos.sideToMove ^= 3;
  const int captured = pos.moveHistory[pos.historyCount].captured;
  const int moving = pos.board[to];

  pos.slotSquare[moving] = static_cast<std::uint8_t>(from);
  pos.board[from] = static_cast<std::uint8_t>(moving);
  pos.board[to] = static_cast<std::uint8_t>(captured);
  SetOccupied(pos, from);
  if (captured) {
    pos.slotSquare[captured] = static_cast<std::uint8_t>(to);
    CountCaptured(pos, captured, +1);
  } else {
    SetEmpty(pos, to);
  }

  pos.zobristKey = undo.zobristKey;
  pos.quietPlyCount = undo.quietPlyCount;

  std::uint16_t& seen = pos.firstSeen[RepetitionBucket(pos.zobristKey)];
  if (seen == pos.historyCount) seen = NotSeen;
}

void MakeNullMove(Position& pos, UndoRecord& undo) {
  SwitchSide(pos);
  pos.moveHistory[pos.historyCount++] = HistoryEntry{NullMove, 0, 0};
  undo.quietPlyCount = pos.quietPlyCount;
  pos.quietPlyCount = 0;
}

void UnmakeNullMove(Position& pos, const UndoRecord& undo) {
  pos.quietPlyCount = undo.quietPlyCount;
  pos.historyCount -= 1;
  SwitchSide(pos);
}

int MakeOnBoard(Position& pos, Move move) {
  const int from = FromSquare(move), to = ToSquare(move);
  const int moving = pos.board[from], captured = pos.board[to];
  pos.slotSquare[moving] = static_cast<std::uint8_t>(to);
  pos.slotSquare[captured] = 0;
  pos.board[from] = 0;
  pos.board[to] = static_cast<std::uint8_t>(moving);
  SetEmpty(pos, from);
  SetOccupied(pos, to);
  return captured;
}

void UnmakeOnBoard(Position& pos, Move move, int captured) {
  const int from = FromSquare(move), to = ToSquare(move);
  pos.slotSquare[pos.board[to]] = static_cast<std::uint8_t>(from);
  pos.board[from] = pos.board[to];
  pos.board[to] = static_cast<std::uint8_t>(captured);
  SetOccupied(pos, from);
  if (captured)
    pos.slotSquare[captured] = static_cast<std::uint8_t>(to);
  else
    SetEmpty(pos, to);
}
