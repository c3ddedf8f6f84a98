// "debug <board> <side>": the evasion generator against the general
// generator filtered by the on-board King test, each timed over many runs.
// In a position where the side to move is in check both lists must hold the
// same moves.

#include "shell/debug_command.h"

#include "board/attacks.h"
#include "board/fen.h"
#include "movegen/evasions.h"
#include "movegen/generate.h"
#include "movegen/legality.h"
#include "platform/clock.h"
#include "platform/output.h"

namespace {

constexpr int DebugRepetitions = 50000;

void PrintMoves(int milliseconds, int timer, const MoveList& list) {
  WriteLine("time%d is %d ms", timer, milliseconds);
  WriteLine("movenb is %d", list.count);
  for (int i = 0; i < list.count; ++i) {
    char text[5];
    MoveToText(list.moves[i], text);
    WriteLine("%s", text);
  }
}

// Whether every move of `a` occurs in `b` and the counts agree.
bool SameMoves(const MoveList& a, const MoveList& b) {
  if (a.count != b.count) return false;
  for (int i = 0; i < a.count; ++i) {
    bool found = false;
    for (int j = 0; j < b.count && !found; ++j) found = b.moves[j] == a.moves[i];
    if (!found) return false;
  }
  return true;
}

}  // namespace

void RunDebugRepeated(const char* argument, int repetitions) {
  // Too large for the frame of a command handler.
  static Position pos;
  if (!ReadFen(pos, argument)) {
    WriteLine("debug: cannot read the position %s", argument);
    return;
  }

  MoveList evasions, filtered;
  std::int32_t start = ProcessClockMilliseconds();
  for (int i = 0; i < repetitions; ++i) {
    CheckInfo checks;
    FindCheckers(checks, pos);
    evasions.count = 0;
    GenerateEvasions(evasions, pos, checks);
  }
  const std::int32_t evasionTime = ProcessClockMilliseconds() - start;
  PrintMoves(evasionTime, 1, evasions);
  WriteLine("");

  start = ProcessClockMilliseconds();
  for (int i = 0; i < repetitions; ++i) {
    GenerateMoves(filtered, pos);
    FilterMoves(filtered, pos, MoveKeepsKingSafe, true);
  }
  const std::int32_t filterTime = ProcessClockMilliseconds() - start;
  PrintMoves(filterTime, 2, filtered);

  if (!SameMoves(filtered, evasions)) {
    WriteLine("not equal");
    return;
  }
  WriteLine("");
  WriteLine("equal");
  if (evasionTime >= 1) WriteLine("1 %d", filterTime / evasionTime);
}

void RunDebug(const char* argument) { RunDebugRepeated(argument, DebugRepetitions); }
