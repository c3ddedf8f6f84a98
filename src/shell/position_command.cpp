// The game position and the "position" command.

#include "shell/position_command.h"

#include <cstring>

#include "board/fen.h"
#include "board/makemove.h"
#include "movegen/legality.h"
#include "platform/output.h"
#include "shell/named_positions.h"
#include "shell/text.h"

bool SetPosition(Position& pos, const char* text) {
  const char* fen = std::strstr(text, "fen ");
  const char* moves = std::strstr(text, "moves ");
  if (fen == nullptr || !ReadFen(pos, fen + 3)) return false;
  if (moves == nullptr) return true;

  int plies = 0;
  for (const char* cursor = moves + 5;;) {
    cursor = SkipBlanks(cursor);
    if (*cursor == '\0') return true;
    if (plies == MaxGamePlies || !IsMoveText(cursor)) return false;
    Move move = TextToMove(cursor);
    if (!IsLegalInPosition(move, pos)) return false;
    UndoRecord undo;
    MakeMove(pos, move, undo);
    ++plies;
    cursor += 4;
  }
}

void RunPosition(Engine& engine, const char* argument) {
  if (LoadNamedPosition(engine.gamePosition, argument) || SetPosition(engine.gamePosition, argument)) return;
  WriteLine("fen string %s syntax error", argument);
  SetPosition(engine.gamePosition, OpeningGameText);
}

void RunGetCurFen(const Engine& engine) {
  char fen[FenBufferSize];
  WriteFen(engine.gamePosition, fen);
  WriteLine("%s", fen);
}
