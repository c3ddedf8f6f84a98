// The tables built once at start-up: sliding tables, step tables and the
// capture weights of the piece slots.

#include "board/tables.h"

#include <initializer_list>

#include "board/zobrist.h"
#include "platform/clock.h"

// Turns board geometry into tables that are filled at start-up and then read by square and line
// occupancy. For each position on a rank or file under each occupancy of that line, one scan in
// each direction records the empty run and the blockers beyond it, as coordinate bytes and as bit
// masks. The step tables keep only targets on the board or in the palace, and a list ends at its
// first 0. The arrays hold zeros until InitTables has run, so nothing may look them up before
// that.
SlideSquares RankSquares[9 * 512];
SlideMasks RankMasks[9 * 512];
SlideSquares FileSquares[10 * 1024];
SlideMasks FileMasks[10 * 1024];

std::uint8_t KingMoves[256][5];
std::uint8_t AdvisorMoves[256][5];
std::uint8_t BishopMoves[256][5];
std::uint8_t KnightMoves[256][9];
std::uint8_t KnightLegs[256][8];
std::uint8_t PawnMoves[3][256][4];

std::int32_t PieceWeight[SlotCount];

namespace {

// Step offsets; their order fixes the order of the step tables.
constexpr int KingSteps[4] = {-16, -1, +1, +16};
constexpr int AdvisorSteps[4] = {-17, -15, +15, +17};
constexpr int BishopSteps[4] = {-34, -30, +30, +34};
constexpr int PawnForward[3] = {0, -16, +16};  // by side
constexpr int PawnAcrossSteps[3][3] = {{}, {-16, -1, +1}, {+16, -1, +1}};

// One line (a rank or a file) of `length` positions; position j has the
// coordinate (j + 3) * scale, the byte that the entries store.
struct Line {
  int length;
  int scale;
  unsigned occupancy;

  // Tested before Occupied in every loop, since shifting by a negative j would be undefined.
  bool Contains(int j) const { return j >= 0 && j < length; }
  bool Occupied(int j) const { return (occupancy >> j) & 1; }
  std::uint8_t Coordinate(int j) const { return static_cast<std::uint8_t>((j + 3) * scale); }
};

// Walks from position i in direction `step`: the empty run, then the first,
// second and third blockers.
void ScanDirection(const Line& line, int i, int step, std::uint8_t& farEmpty, std::uint8_t& first,
                   std::uint8_t& second, SlideMasks& masks) {
  // Starting beside i leaves bit i of the occupancy unread, so an entry is the same whether or not
  // its own square is occupied.
  int j = i + step;
  for (; line.Contains(j) && !line.Occupied(j); j += step) {
    farEmpty = line.Coordinate(j);
    masks.emptyMask |= 1u << j;
  }
  std::uint16_t* blockerMasks[3] = {&masks.firstMask, &masks.secondMask, &masks.thirdMask};
  std::uint8_t* blockerBytes[2] = {&first, &second};
  // On a rank with bits 1, 6 and 8 set, going up from position 4: the farthest empty is position 5
  // (byte 8), the first blocker 6 (byte 9), the second 8 (byte 11); the third pass leaves the line
  // and breaks.
  for (int nth = 0; nth < 3; ++nth, j += step) {
    while (line.Contains(j) && !line.Occupied(j)) j += step;
    if (!line.Contains(j)) break;
    *blockerMasks[nth] |= 1u << j;
    if (nth < 2) *blockerBytes[nth] = line.Coordinate(j);
  }
}

void BuildLineTables(SlideSquares* squares, SlideMasks* masks, int length, int scale) {
  const int occupancies = 1 << length;
  for (int i = 0; i < length; ++i) {
    for (int o = 0; o < occupancies; ++o) {
      const Line line{length, scale, static_cast<unsigned>(o)};
      const std::uint8_t own = line.Coordinate(i);
      // ScanDirection writes only the squares it finds; the origin's own coordinate remains for
      // the rest.
      SlideSquares entry{own, own, own, own, own, own};
      SlideMasks entryMasks{};
      ScanDirection(line, i, +1, entry.farEmptyHigh, entry.firstHigh, entry.secondHigh, entryMasks);
      ScanDirection(line, i, -1, entry.farEmptyLow, entry.firstLow, entry.secondLow, entryMasks);
      // This layout must match RankEntryIndex and FileEntryIndex, which multiply the position by
      // 512 and 1024.
      squares[i * occupancies + o] = entry;
      masks[i * occupancies + o] = entryMasks;
    }
  }
}

// Appends the targets sq + offset that pass `keep`, then the closing 0.
template <int N, typename Keep>
void FillSteps(std::uint8_t* list, int sq, const int (&offsets)[N], Keep keep) {
  for (int offset : offsets)
    if (keep(sq + offset)) *list++ = static_cast<std::uint8_t>(sq + offset);
  *list = 0;
}

void BuildStepTables() {
  const auto inPalace = [](int t) { return InPalace[t] != 0; };
  const auto onBoard = [](int t) { return OnBoard[t] != 0; };
  for (int sq = 0; sq < 256; ++sq) {
    if (InPalace[sq]) {
      FillSteps(KingMoves[sq], sq, KingSteps, inPalace);
      FillSteps(AdvisorMoves[sq], sq, AdvisorSteps, inPalace);
    }
    // Board squares run from 0x33 to 0xCB, so even a step of 34 stays within 0..255 and can index
    // OnBoard.
    if (!OnBoard[sq]) continue;
    // From 0x77 the step +30 gives 0x95, across the river, and is dropped.
    FillSteps(BishopMoves[sq], sq, BishopSteps,
              [sq](int t) { return OnBoard[t] && OnRedHalf(t) == OnRedHalf(sq); });
    int n = 0;
    for (int i = 0; i < 8; ++i) {
      const int t = sq + KnightSteps[i];
      if (!OnBoard[t]) continue;
      // n advances only for kept targets, which keeps each leg beside its move; the array's
      // initial zeros close the list.
      KnightMoves[sq][n] = static_cast<std::uint8_t>(t);
      KnightLegs[sq][n] = static_cast<std::uint8_t>(sq + KnightStepLegs[i]);
      ++n;
    }
    for (int side : {Red, Black}) {
      if (AcrossRiver(side, sq))
        FillSteps(PawnMoves[side][sq], sq, PawnAcrossSteps[side], onBoard);
      else
        FillSteps(PawnMoves[side][sq], sq, {PawnForward[side]}, onBoard);
    }
  }
}

void BuildPieceWeights() {
  // Slot 0 is never written, so an empty square weighs 0.
  for (int side : {Red, Black}) {
    PieceWeight[KingSlot(side)] = 4;
    for (int instance = 1; instance <= 2; ++instance) {
      PieceWeight[SlotOf(side, Rook, instance)] = 3;
      PieceWeight[SlotOf(side, Cannon, instance)] = 2;
      PieceWeight[SlotOf(side, Knight, instance)] = 2;
      PieceWeight[SlotOf(side, Advisor, instance)] = 1;
      PieceWeight[SlotOf(side, Bishop, instance)] = 1;
    }
    for (int instance = 1; instance <= 5; ++instance) PieceWeight[SlotOf(side, Pawn, instance)] = 1;
  }
}

}  // namespace

void InitTables() {
  BuildLineTables(RankSquares, RankMasks, 9, 1);
  BuildLineTables(FileSquares, FileMasks, 10, 16);
  BuildStepTables();
  InitZobristKeys(WallClockSeconds());
  BuildPieceWeights();
}
