// The game position and the "position" command.

#include "shell/position_command.h"

#include "board/fen.h"
#include "platform/output.h"
#include "shell/named_positions.h"

bool AcceptPosition(Engine& engine, const char* argument) {
  // Built aside, so that a refused text leaves the game position as it was.
  static Position candidate;
  std::string reason;
  if (SetPosition(candidate, NamedPositionText(argument).c_str(), reason)) {
    CopyPosition(engine.gamePosition, candidate);
    engine.bannedMoves.count = 0;
    engine.positionRefusal.clear();
    return true;
  }
  engine.positionRefusal = reason;
  return false;
}

void RunPosition(Engine& engine, const char* argument) {
  if (AcceptPosition(engine, argument)) return;
  WriteLine("fen string %s syntax error", argument);
  WriteLine("%s", engine.positionRefusal.c_str());
}

void RunGetCurFen(const Engine& engine) {
  char fen[FenBufferSize];
  WriteFen(engine.gamePosition, fen);
  WriteLine("%s", fen);
}
