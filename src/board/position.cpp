// The position record: building it piece by piece, the side switch, copies,
// the colour mirror and the move text.

#include "board/position.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>

#include "board/tables.h"
#include "board/zobrist.h"

// Builds and transforms the position record so that board, slot squares, line masks, counters and
// hash key stay in step. A set-up starts with ClearPosition, adds the pieces one at a time through
// AddPiece, then corrects the class of the Kings and, for Black to move, switches the side;
// MirrorPosition follows this same path. The Zobrist tables must be filled before the first clear,
// since the key of the empty board is read from them.
void ClearPosition(Position& pos) {
  pos.sideToMove = Red;
  std::memset(pos.board, 0, sizeof pos.board);
  std::memset(pos.slotSquare, 0, sizeof pos.slotSquare);
  std::memset(pos.rankMask, 0, sizeof pos.rankMask);
  std::memset(pos.fileMask, 0, sizeof pos.fileMask);
  std::memset(pos.typeCount, 0, sizeof pos.typeCount);
  std::memset(pos.pieceCount, 0, sizeof pos.pieceCount);
  std::memset(pos.classCount, 0, sizeof pos.classCount);
  std::memset(pos.classCountBySide, 0, sizeof pos.classCountBySide);
  std::memset(pos.sideCount, 0, sizeof pos.sideCount);
  pos.zobristKey = ZobristKey{};
  for (int sq = 0; sq < 256; ++sq)
    if (OnBoard[sq]) pos.zobristKey ^= zobristPiece[sq];
  pos.quietPlyCount = 0;
  pos.historyCount = 0;
  for (std::uint16_t& seen : pos.firstSeen) seen = NotSeen;
}

// The key already holds the empty-square key of `square`, so the first XOR takes that out and the
// second puts the piece's key in. On an occupied square the old piece would stay counted and
// hashed.
void AddPiece(Position& pos, int square, int slot) {
  const int rank = RankOf(square), file = FileOf(square);
  const int code = SlotCode(slot), type = SlotType(slot), side = SlotSide(slot);
  pos.board[square] = static_cast<std::uint8_t>(slot);
  pos.slotSquare[slot] = static_cast<std::uint8_t>(square);
  pos.rankMask[rank] |= static_cast<std::uint16_t>(1u << file);
  pos.fileMask[file] |= static_cast<std::uint16_t>(1u << rank);
  pos.zobristKey ^= zobristPiece[square];
  pos.zobristKey ^= zobristPiece[code * 256 + square];
  pos.typeCount[type] += 1;
  pos.pieceCount[code] += 1;
  pos.sideCount[side] += 1;
  const int pieceClass = PieceClassOf(type);
  pos.classCount[pieceClass] += 1;
  pos.classCountBySide[side][pieceClass] += 1;
}

// Run it once per set-up: a second call would shift two more pieces between the classes.
void CountKingsInClassTwo(Position& pos) {
  pos.classCount[1] -= 2;
  pos.classCount[2] += 2;
  for (int side : {Red, Black}) {
    pos.classCountBySide[side][1] -= 1;
    pos.classCountBySide[side][2] += 1;
  }
}

// Its own inverse, which UnmakeNullMove relies on to restore side and key.
void SwitchSide(Position& pos) {
  pos.sideToMove ^= 3;
  pos.zobristKey ^= zobristSide;
}

void CopyPosition(Position& destination, const Position& source) {
  // Relies on moveHistory being the last member: everything before it, firstSeen included, is
  // copied whole.
  const std::size_t used = offsetof(Position, moveHistory) + source.historyCount * sizeof(HistoryEntry);
  std::memcpy(static_cast<void*>(&destination), &source, used);
}

// Rebuilt from scratch rather than mirrored field by field: the mirror is a
// fresh set-up with no move history (its keys would not match the old one's).
void MirrorPosition(Position& pos) {
  std::uint8_t mirrored[256] = {};
  for (int sq = 0; sq < 256; ++sq) {
    if (pos.board[sq] == 0) continue;
    // Ranks 3..12 map onto 12..3, so square 0x37 goes to 0xC7.
    mirrored[MakeSquare(15 - RankOf(sq), FileOf(sq))] = static_cast<std::uint8_t>(SwapColour(pos.board[sq]));
  }
  // Side and ply count are saved here because ClearPosition resets both.
  const int side = Opponent(static_cast<int>(pos.sideToMove));
  const std::uint32_t quietPlies = pos.quietPlyCount;
  ClearPosition(pos);
  for (int sq = 0; sq < 256; ++sq)
    if (mirrored[sq]) AddPiece(pos, sq, mirrored[sq]);
  CountKingsInClassTwo(pos);
  // ClearPosition left Red to move, so only Black needs the switch, which also updates the key.
  if (side == Black) SwitchSide(pos);
  pos.quietPlyCount = quietPlies;
}

void MoveToText(Move move, char text[5]) {
  const int from = FromSquare(move), to = ToSquare(move);
  text[0] = FileLetter(FileOf(from));
  text[1] = RankDigit(RankOf(from));
  text[2] = FileLetter(FileOf(to));
  text[3] = RankDigit(RankOf(to));
  text[4] = '\0';
}

bool IsMoveText(const char* text) {
  const auto isFile = [](char c) { return c >= 'a' && c <= 'i'; };
  const auto isRank = [](char c) { return c >= '0' && c <= '9'; };
  // Stops at the first mismatch, so a shorter string is not read past its terminator.
  return isFile(text[0]) && isRank(text[1]) && isFile(text[2]) && isRank(text[3]);
}

Move TextToMove(const char* text) {
  const int from = MakeSquare(RankOfDigit(text[1]), FileOfLetter(text[0]));
  const int to = MakeSquare(RankOfDigit(text[3]), FileOfLetter(text[2]));
  // From-square in the low byte, to-square in the high byte: 0x37 to 0x47 gives 0x4737.
  return static_cast<Move>(from + 256 * to);
}
