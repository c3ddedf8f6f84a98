// Fuzz target: FEN text and "position" arguments with move lists.
//
// The input is read both by ReadFen alone and as a "position" argument (with
// "fen " put before it unless it names its own). Every position the engine
// accepts must agree with a fresh count of its board, write a FEN that reads
// back to the same board, give the same evasions from both generators when in
// check, and survive a short perft.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "board/attacks.h"
#include "board/fen.h"
#include "fuzz_common.h"
#include "movegen/evasions.h"
#include "movegen/generate.h"
#include "movegen/legality.h"
#include "movegen/perft.h"
#include "position_checks.h"
#include "shell/position_command.h"

namespace {

// Longer inputs only make longer move lists, which the position command
// already bounds.
constexpr std::size_t MaxInputSize = 8 * 1024;

bool SameMoves(const MoveList& a, const MoveList& b) {
  if (a.count != b.count) return false;
  for (int i = 0; i < a.count; ++i)
    if (std::find(b.moves, b.moves + b.count, a.moves[i]) == b.moves + b.count) return false;
  return true;
}

// The same piece on every square (the instance numbers of the slots may
// differ: a FEN numbers them in reading order, moves keep them).
bool SamePieces(const Position& a, const Position& b) {
  for (int square = 0; square < 256; ++square)
    if (SlotCode(a.board[square]) != SlotCode(b.board[square])) return false;
  return true;
}

void CheckAccepted(Position& pos, const char* what) {
  if (::testing::AssertionResult consistent = ConsistentWithBoard(pos); !consistent)
    Fault("%s: %s", what, consistent.message());

  static Position reread;
  char fen[FenBufferSize];
  WriteFen(pos, fen);
  if (!ReadFen(reread, fen)) Fault("%s: its own FEN \"%s\" is refused", what, fen);
  if (reread.zobristKey != pos.zobristKey || !SamePieces(reread, pos))
    Fault("%s: \"%s\" reads back as another position", what, fen);

  CheckInfo checks;
  FindCheckers(checks, pos);
  if (checks.count > 0) {
    MoveList evasions, filtered;
    evasions.count = 0;
    GenerateEvasions(evasions, pos, checks);
    GenerateMoves(filtered, pos);
    FilterMoves(filtered, pos, MoveKeepsKingSafe, true);
    if (!SameMoves(evasions, filtered)) Fault("%s: the evasions differ from the filtered moves", what);
  }

  const std::uint64_t leaves = Perft(pos, 2);
  if (::testing::AssertionResult consistent = ConsistentWithBoard(pos); !consistent)
    Fault("%s: after perft %llu: %s", what, static_cast<unsigned long long>(leaves), consistent.message());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  PrepareEngine();
  InitTestTables();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > MaxInputSize) return -1;
  const std::string text(reinterpret_cast<const char*>(data), size);  // zero-terminated, as lines are

  static Position pos;
  if (ReadFen(pos, text.c_str())) CheckAccepted(pos, "ReadFen");

  const std::string argument = std::strstr(text.c_str(), "fen ") ? text : "fen " + text;
  if (SetPosition(pos, argument.c_str())) CheckAccepted(pos, "SetPosition");
  return 0;
}
