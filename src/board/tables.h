#pragma once

// Precomputed board geometry. Every Rook and Cannon question (targets,
// captures, attacks, pins) is one index computation and one table read.

#include "board/position.h"

// Constant geometry.
extern const std::uint8_t OnBoard[256];    // the 90 squares of ranks 3..12, files 3..11
extern const std::uint8_t InPalace[256];   // files d..f on ranks 3..5 and 10..12

// Tables indexed by a square difference d in -255..255, stored centred.
extern const std::int8_t StepKindTable[512];
extern const std::int8_t KnightLegOffsetTable[512];

// 1 orthogonal step, 2 diagonal step, 3 bishop's two-step diagonal, else 0.
inline int StepKind(int difference) { return StepKindTable[difference + 256]; }
// For d = target - knight: the offset from the Knight to its leg square, or 0.
inline int KnightLegOffset(int difference) { return KnightLegOffsetTable[difference + 256]; }

// A move from `from` to `to` touches no line (rank or file) of the King on
// `king` and leaves no square diagonally next to it, where a Knight's leg
// aimed at it lies. Such a move can neither expose that King nor, except by a
// Knight landing, attack it: most moves are settled by this test alone.
inline bool StaysClearOfKing(int from, int to, int king) {
  return !SharesLine(from, king) && !SharesLine(to, king) && StepKind(from - king) != 2;
}

// Sliding tables. An entry describes one square of a line (rank or file)
// under one occupancy of that line. The square bytes are coordinates: a file
// number (3..11) in the rank tables, a rank times 16 (0x30..0xC0) in the file
// tables. Where the named square does not exist, the byte holds the origin's
// own coordinate. Mask bit j stands for line position j (file - 3 or rank - 3).
struct SlideSquares {
  std::uint8_t farEmptyHigh, farEmptyLow;  // farthest empty square toward higher / lower positions
  std::uint8_t firstHigh, firstLow;        // first occupied square
  std::uint8_t secondHigh, secondLow;      // second occupied square
};

struct SlideMasks {
  std::uint16_t emptyMask;   // empty squares reachable in both directions
  std::uint16_t firstMask;   // first blocker in each direction
  std::uint16_t secondMask;  // second blocker in each direction
  std::uint16_t thirdMask;   // third blocker in each direction
};

extern SlideSquares RankSquares[9 * 512];
extern SlideMasks RankMasks[9 * 512];
extern SlideSquares FileSquares[10 * 1024];
extern SlideMasks FileMasks[10 * 1024];

// The entries of `square` on its rank (file) when that line holds `rankMask`
// (`fileMask`), a line mask as the position record keeps it.
inline int RankEntryIndex(unsigned rankMask, int square) { return (FileOf(square) - 3) * 512 + (rankMask >> 3); }
inline int FileEntryIndex(unsigned fileMask, int square) { return (RankOf(square) - 3) * 1024 + (fileMask >> 3); }
inline int RankEntryIndex(const Position& pos, int square) { return RankEntryIndex(pos.rankMask[RankOf(square)], square); }
inline int FileEntryIndex(const Position& pos, int square) { return FileEntryIndex(pos.fileMask[FileOf(square)], square); }
inline const SlideSquares& RankSquaresOf(const Position& pos, int square) { return RankSquares[RankEntryIndex(pos, square)]; }
inline const SlideMasks& RankMasksOf(const Position& pos, int square) { return RankMasks[RankEntryIndex(pos, square)]; }
inline const SlideSquares& FileSquaresOf(const Position& pos, int square) { return FileSquares[FileEntryIndex(pos, square)]; }
inline const SlideMasks& FileMasksOf(const Position& pos, int square) { return FileMasks[FileEntryIndex(pos, square)]; }

// Turn a coordinate byte of an entry back into a square on the origin's line.
inline int RankTarget(int origin, int fileByte) { return (origin & 0xF0) | fileByte; }
inline int FileTarget(int origin, int rankByte) { return rankByte | (origin & 15); }

// Line-position bits of a square, for testing the masks above.
inline unsigned FileBit(int square) { return 1u << (FileOf(square) - 3); }  // in rank entries
inline unsigned RankBit(int square) { return 1u << (RankOf(square) - 3); }  // in file entries

// A Knight's eight steps, in the order of its generated moves, and the leg
// square of each step, as offsets from the Knight.
constexpr int KnightSteps[8] = {-33, -31, -18, -14, +14, +18, +31, +33};
constexpr int KnightStepLegs[8] = {-16, -16, -1, +1, -1, +1, +16, +16};

// Step tables, each target list closed by a 0, in the order of the pieces'
// step offsets (which fixes the order of generated moves).
extern std::uint8_t KingMoves[256][5];
extern std::uint8_t AdvisorMoves[256][5];
extern std::uint8_t BishopMoves[256][5];
extern std::uint8_t KnightMoves[256][9];
extern std::uint8_t KnightLegs[256][8];    // parallel to KnightMoves, no terminator
extern std::uint8_t PawnMoves[3][256][4];  // [side][square]

// Capture weight of whatever stands on a square: PieceWeight[board[sq]].
// Rook 3, Cannon 2, Knight 2, King 4, Advisor 1, Bishop 1, Pawn 1; empty 0.
extern std::int32_t PieceWeight[SlotCount];

// Builds the sliding tables, the step tables, the Zobrist keys (seeded from
// the wall clock) and PieceWeight. Runs once, before any Position is cleared.
void InitTables();
