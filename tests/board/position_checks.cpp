/*
 * Builds test positions and checks them two ways: against a rebuild from their own board, and
 * against a second position. ConsistentWithBoard first makes sure that board and slots point at
 * each other, then compares the derived fields. Both checks share CompareBoardFields and gather
 * the names of differing fields, so one failure lists them together.
 */
#include "position_checks.h"

#include <cstring>
#include <string>

#include "board/fen.h"
#include "board/tables.h"
#include "board/zobrist.h"

void InitTestTables() {
  static const bool built = [] {
    InitTables();
    InitZobristKeys(TestZobristSeed);
    return true;
  }();
  (void)built;
}

::testing::AssertionResult LoadFen(Position& pos, const char* fen) {
  InitTestTables();
  if (ReadFen(pos, fen)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "ReadFen rejected \"" << fen << '"';
}

Move M(const char* text) { return TextToMove(text); }

void RebuildFromBoard(const Position& pos, Position& rebuilt) {
  ClearPosition(rebuilt);
  // Pieces go back under the slot numbers found on the board, so slotSquare can be compared
  // directly; 0 marks an empty square.
  for (int sq = 0; sq < 256; ++sq)
    if (pos.board[sq]) AddPiece(rebuilt, sq, pos.board[sq]);
  // Has to follow the loop: AddPiece first files a King under class 1, and this step moves the
  // count.
  CountKingsInClassTwo(rebuilt);
  if (pos.sideToMove == Black) SwitchSide(rebuilt);
}

namespace {

// Compares one field byte by byte and names it on a difference.
class FieldComparison {
 public:
  template <typename Field>
  void Check(const char* name, const Field& expected, const Field& actual) {
    if (std::memcmp(&expected, &actual, sizeof(Field)) != 0) Differs(name);
  }
  void Differs(const char* name) { differing_ += std::string(" ") + name; }
  ::testing::AssertionResult Result() const {
    if (differing_.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "fields differ:" << differing_;
  }

 private:
  std::string differing_;
};

void CompareBoardFields(FieldComparison& fields, const Position& expected, const Position& actual) {
  fields.Check("sideToMove", expected.sideToMove, actual.sideToMove);
  fields.Check("board", expected.board, actual.board);
  fields.Check("slotSquare", expected.slotSquare, actual.slotSquare);
  fields.Check("zobristKey", expected.zobristKey, actual.zobristKey);
  fields.Check("rankMask", expected.rankMask, actual.rankMask);
  fields.Check("fileMask", expected.fileMask, actual.fileMask);
  fields.Check("typeCount", expected.typeCount, actual.typeCount);
  fields.Check("pieceCount", expected.pieceCount, actual.pieceCount);
  fields.Check("classCount", expected.classCount, actual.classCount);
  fields.Check("classCountBySide", expected.classCountBySide, actual.classCountBySide);
  fields.Check("sideCount", expected.sideCount, actual.sideCount);
}

}  // namespace

::testing::AssertionResult ConsistentWithBoard(const Position& pos) {
  for (int sq = 0; sq < 256; ++sq) {
    const int slot = pos.board[sq];
    // Also catches a slot standing on two squares: with slot 44 on 0xC6 and 0xC7 but
    // slotSquare[44] at 0xC7, the check fails at 0xC6.
    if (slot && pos.slotSquare[slot] != sq)
      return ::testing::AssertionFailure() << "slotSquare of slot " << slot << " is not its square " << sq;
  }
  for (int slot = 1; slot < SlotCount; ++slot) {
    const int sq = pos.slotSquare[slot];
    // The opposite direction finds a slot still listed after its piece has left the board; square
    // 0 means not on the board.
    if (sq && pos.board[sq] != slot)
      return ::testing::AssertionFailure() << "slot " << slot << " is listed on square " << sq << " but is not there";
  }
  static Position rebuilt;
  RebuildFromBoard(pos, rebuilt);
  FieldComparison fields;
  CompareBoardFields(fields, rebuilt, pos);
  return fields.Result();
}

::testing::AssertionResult SamePosition(const Position& expected, const Position& actual) {
  FieldComparison fields;
  CompareBoardFields(fields, expected, actual);
  fields.Check("quietPlyCount", expected.quietPlyCount, actual.quietPlyCount);
  fields.Check("historyCount", expected.historyCount, actual.historyCount);
  fields.Check("firstSeen", expected.firstSeen, actual.firstSeen);
  // Unequal counts are already reported as historyCount, and a common length would then reach
  // entries that one side does not use.
  if (expected.historyCount == actual.historyCount &&
      std::memcmp(expected.moveHistory, actual.moveHistory, expected.historyCount * sizeof(HistoryEntry)) != 0)
    fields.Differs("moveHistory");
  return fields.Result();
}
