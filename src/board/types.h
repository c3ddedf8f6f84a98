#pragma once

// The small encodings that every subsystem shares: squares, sides, pieces,
// piece instances (slots), moves and history entries.

#include <cstdint>

// Square: one byte 0xRF on a 16 x 16 grid. The board proper is ranks 3..12
// (rank 3 is black's back rank, rank 12 red's) and files 3..11 (a..i).
// Squares below 0x80 lie on black's half, from 0x80 on red's half.
using Square = std::uint8_t;

constexpr int RankOf(int square) { return square >> 4; }
constexpr int FileOf(int square) { return square & 15; }
constexpr int MakeSquare(int rank, int file) { return rank * 16 + file; }
constexpr bool SharesLine(int a, int b) { return RankOf(a) == RankOf(b) || FileOf(a) == FileOf(b); }

// Side: 1 red, 2 black, 0 none. The opponent of s is s ^ 3.
enum Side : int { NoSide = 0, Red = 1, Black = 2 };
constexpr int Opponent(int side) { return side ^ 3; }

// Red's half is rank 8 and beyond; a square lies across the river for a side
// when it is on the other side's half.
constexpr bool OnRedHalf(int square) { return square >= 0x80; }
constexpr bool AcrossRiver(int side, int square) { return side == Red ? square < 0x80 : square >= 0x80; }


// The square a Pawn of side on `square` steps forward onto: red advances
// towards rank 3, black towards rank 12. BehindOf is the other way round, the
// square from which a Pawn of side steps forward onto `square`.
constexpr int FrontOf(int square, int side) { return side == Red ? square - 16 : square + 16; }
constexpr int BehindOf(int square, int side) { return side == Red ? square + 16 : square - 16; }

// The square seen from the other side: ranks and files both flipped, the
// board given half a turn. Black looks red's tables up at MirrorSquare.
constexpr int MirrorSquare(int square) { return 254 - square; }

// Move text: file letter a..i for files 3..11, rank digit 0..9 for ranks
// 12..3 (0 is red's back rank).
constexpr char FileLetter(int file) { return static_cast<char>(file + ('a' - 3)); }
constexpr char RankDigit(int rank) { return static_cast<char>(('0' + 12) - rank); }
constexpr int FileOfLetter(char letter) { return letter - ('a' - 3); }
constexpr int RankOfDigit(char digit) { return ('0' + 12) - digit; }

enum PieceType : int { NoPieceType = 0, Rook = 1, Cannon = 2, Knight = 3, King = 4, Advisor = 5, Bishop = 6, Pawn = 7 };

// Piece code: side * 8 + type, red pieces 9..15, black 17..23, 0 empty.
constexpr int PieceCode(int side, int type) { return side * 8 + type; }

// PieceSlot: instance * 32 + piece code, instances counted from 1. A slot
// table has 184 entries (up to five instances of each code).
constexpr int SlotCount = 184;
constexpr int SlotOf(int side, int type, int instance) { return instance * 32 + side * 8 + type; }
constexpr int SlotCode(int slot) { return slot & 31; }
constexpr int SlotType(int slot) { return slot & 7; }
constexpr int SlotSide(int slot) { return (slot >> 3) & 3; }
// The bits of a slot that hold its side: a slot belongs to `side` when it
// shares them, since no slot has both sides' bits.
constexpr int SideBits(int side) { return side << 3; }
constexpr int SlotInstance(int slot) { return slot >> 5; }
constexpr int KingSlot(int side) { return 32 + 8 * side + 4; }
// The same piece (or the same instance) of the other colour: side bits 3..4
// go from 01 to 10 and back.
constexpr int SwapColour(int codeOrSlot) { return codeOrSlot ^ 24; }

// PieceClass: 1 for Rook, Cannon and Knight (the attackers), 2 for King,
// Advisor, Bishop and Pawn. A freshly placed King counts in class 1 until the
// FEN reader moves it (see ReadFen).
constexpr int PieceClassOf(int type) { return (type + 3) >> 2; }

// Move: from-square in the low byte, to-square in the high byte. The values 0
// and 1 are never real moves: NoMove ends lists and variations, NullMove
// marks a pass in the move history.
using Move = std::uint16_t;
constexpr Move NullMove = 0;
constexpr Move NoMove = 1;

constexpr int FromSquare(Move move) { return move & 255; }
constexpr int ToSquare(Move move) { return move >> 8; }
constexpr Move CreateMove(int from, int to) { return static_cast<Move>(from | (to << 8)); }

// One entry of a position's move history.
struct HistoryEntry {
  Move move;                 // NullMove for a pass
  std::uint8_t captured;     // the PieceSlot taken, 0 for none
  std::uint8_t givesCheck;   // 1 when the move attacks the opponent's King
};

// A 64-bit Zobrist key held as two 32-bit halves.
struct ZobristKey {
  std::uint32_t low;
  std::uint32_t high;

  ZobristKey& operator^=(const ZobristKey& other) {
    low ^= other.low;
    high ^= other.high;
    return *this;
  }
  friend bool operator==(const ZobristKey&, const ZobristKey&) = default;
};

// Search depth bound: a node at ply 255 evaluates statically.
constexpr int MaxPly = 256;
// Longest game line a "position" command may bring.
constexpr int MaxGamePlies = 4000;
// The move history holds the game line and the deepest search line.
constexpr int HistoryCapacity = MaxGamePlies + MaxPly;
