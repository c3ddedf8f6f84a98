#pragma once

// The position record. Everything that describes the pieces is kept
// incrementally: AddPiece while a position is built, MakeMove/UnmakeMove
// during play and search. Nothing here scans the board to recount.

#include "board/types.h"

// Repetition buckets: the low 10 bits of a key's low half pick one, and a
// bucket holds NotSeen or the history index of the first move made from a
// position that falls into it.
constexpr int RepetitionBuckets = 1024;
constexpr std::uint16_t NotSeen = 0xFFFF;
constexpr int RepetitionBucket(const ZobristKey& key) { return static_cast<int>(key.low & (RepetitionBuckets - 1)); }

struct Position {
  std::uint32_t sideToMove;               // Red or Black
  std::uint8_t board[256];                // by Square: the PieceSlot there, 0 empty
  std::uint8_t slotSquare[SlotCount];     // by PieceSlot: its Square, 0 off the board
  ZobristKey zobristKey;
  std::uint16_t rankMask[16];             // by rank: bit f set when file f is occupied
  std::uint16_t fileMask[16];             // by file: bit r set when rank r is occupied
  std::uint8_t typeCount[8];              // by PieceType, both sides
  std::uint8_t pieceCount[24];            // by piece code
  std::uint32_t classCount[3];            // by PieceClass 1..2, both sides
  std::uint32_t classCountBySide[3][3];   // [side][class]
  std::uint32_t sideCount[3];             // pieces of each side, King included
  std::uint32_t quietPlyCount;            // plies since the last capture
  std::uint32_t historyCount;             // moveHistory entries in use
  std::uint16_t firstSeen[RepetitionBuckets];  // by RepetitionBucket: NotSeen or a history index
  // Kept last so that a copy needs only the entries in use.
  HistoryEntry moveHistory[HistoryCapacity];
};

// Empty board, red to move, no history.
void ClearPosition(Position& pos);
// Places piece instance `slot` on the empty on-board `square`.
void AddPiece(Position& pos, int square, int slot);
// AddPiece files a King under class 1 like the attackers; once both Kings
// stand, this counts them in class 2, where they belong.
void CountKingsInClassTwo(Position& pos);
void SwitchSide(Position& pos);
// Copies the record, history entries beyond historyCount excepted.
void CopyPosition(Position& destination, const Position& source);
// Replaces the position by its colour-reversed mirror image (ranks flipped,
// colours swapped, the other side to move).
void MirrorPosition(Position& pos);

inline int KingSquare(const Position& pos, int side) { return pos.slotSquare[KingSlot(side)]; }

// The squares of one side's pieces, 0 for a piece off the board, read from
// one base: every slot of the side lies at a fixed offset from it, which
// spares an index computation per piece.
struct SidePieces {
  const std::uint8_t* squares;

  SidePieces(const Position& pos, int side) : squares(pos.slotSquare + SideBits(side)) {}
  int operator()(int type, int instance) const { return squares[SlotOf(NoSide, type, instance)]; }
};

inline int PieceOf(const Position& pos, int side, int type, int instance) { return SidePieces(pos, side)(type, instance); }

// Move text: file letter a..i and rank digit 0..9 (0 is red's back rank),
// from-square then to-square, e.g. "h2e2".
void MoveToText(Move move, char text[5]);
// Whether the first four characters are move text. Text from outside must
// pass it before TextToMove, which would read other characters as squares.
bool IsMoveText(const char* text);
// Reads four characters without checking them.
Move TextToMove(const char* text);
// Flips both squares' ranks (rank r becomes 15 - r).
constexpr Move MirrorMove(Move move) { return static_cast<Move>(move ^ 0xF0F0); }
inline void MirrorMoveInPlace(Move& move) { move = MirrorMove(move); }
