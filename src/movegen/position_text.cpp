// Position texts: a FEN, then the moves played from it.

#include "movegen/position_text.h"

#include <cstring>

#include "board/fen.h"
#include "board/makemove.h"
#include "movegen/legality.h"

// Builds a position from a text by reading its FEN and then playing the listed moves in order.
// Each word must pass as move text, lie within the game length and be legal in the position
// reached so far before it is made. The first failure ends the work, with the move's number, text
// and fault put into the reason.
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
  // Stops on the blank after the word, which the loop skips; an empty list plays nothing and
  // succeeds.
  cursor += 5;

  for (int number = 1;; ++number) {
    cursor += std::strspn(cursor, " \t");
    if (*cursor == '\0') return true;
    // Moves may stand without blanks between them: four characters each.
    if (!IsMoveText(cursor)) {
      reason = MoveFaultText(number, std::string_view(cursor, std::strcspn(cursor, " \t")), MoveFault::NotMoveText);
      return false;
    }
    const std::string_view word(cursor, 4);
    // Counting starts at 1, so move MaxGamePlies is still played and the next one is refused.
    if (number > MaxGamePlies) {
      reason = MoveFaultText(number, word, MoveFault::BeyondGameLength);
      return false;
    }
    const Move move = TextToMove(cursor);
    if (!IsLegalInPosition(move, pos)) {
      reason = MoveFaultText(number, word, MoveFault::Illegal);
      return false;
    }
    // The undo record is dropped each round, so a later refusal leaves `pos` with the earlier
    // moves made.
    UndoRecord undo;
    MakeMove(pos, move, undo);
    cursor += 4;
  }
}

bool SetPosition(Position& pos, const char* text) {
  std::string reason;
  return SetPosition(pos, text, reason);
}
