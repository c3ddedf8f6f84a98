// The game position and the "position" command.

#include "shell/position_command.h"

#include <cstring>

#include "board/fen.h"
#include "board/makemove.h"
#include "movegen/legality.h"
#include "platform/output.h"
#include "search/limits.h"
#include "shell/named_positions.h"
#include "shell/text.h"

std::string MoveFaultText(int number, std::string_view word, MoveFault fault) {
  std::string text = "move " + std::to_string(number) + " \"";
  text += word;
  text += '"';
  switch (fault) {
    case MoveFault::NotMoveText:
      return text + " is not a move: from-square and to-square, such as h2e2";
    case MoveFault::BeyondGameLength:
      return text + ": a line of more than " + std::to_string(MaxGamePlies) + " moves";
    case MoveFault::Illegal:
      return text + " is not legal in its position";
  }
  return text;
}

bool SetPosition(Position& pos, const char* text, std::string& reason) {
  const char* fen = std::strstr(text, "fen ");
  if (fen == nullptr) {
    reason = "no position: startpos, fen FEN or a built-in name, then perhaps moves";
    return false;
  }
  FenError error;
  if (!ReadFen(pos, fen + 3, error)) {
    reason = std::string("the FEN is refused: ") + FenErrorText(error);
    return false;
  }
  const char* cursor = std::strstr(text, "moves ");
  if (cursor == nullptr) return true;
  cursor += 5;

  for (int number = 1;; ++number) {
    cursor = SkipBlanks(cursor);
    if (*cursor == '\0') return true;
    // Moves may stand without blanks between them: four characters each.
    if (!IsMoveText(cursor)) {
      reason = MoveFaultText(number, std::string_view(cursor, std::strcspn(cursor, " \t")), MoveFault::NotMoveText);
      return false;
    }
    const std::string_view word(cursor, 4);
    if (number > MaxGamePlies) {
      reason = MoveFaultText(number, word, MoveFault::BeyondGameLength);
      return false;
    }
    const Move move = TextToMove(cursor);
    if (!IsLegalInPosition(move, pos)) {
      reason = MoveFaultText(number, word, MoveFault::Illegal);
      return false;
    }
    UndoRecord undo;
    MakeMove(pos, move, undo);
    cursor += 4;
  }
}

bool SetPosition(Position& pos, const char* text) {
  std::string reason;
  return SetPosition(pos, text, reason);
}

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
