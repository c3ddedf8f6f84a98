// "d": the board drawn from the position's own FEN, so that the drawing and
// the FEN below it can never disagree. The FEN shown has all six fields, as
// other programs read it: the plies since the last capture and the move
// number, counted from 1 at the position the moves were played from.

#include "shell/board_display.h"

#include <cctype>
#include <cinttypes>
#include <cstring>

#include "board/fen.h"
#include "platform/output.h"

namespace {

constexpr int Files = 9;
constexpr int Ranks = 10;

// The move number of the position: one more for every move of black's
// played since the position the game's moves start from.
unsigned MoveNumber(const Position& pos) {
  const unsigned plies = pos.historyCount;
  const bool blackStarted = (pos.sideToMove == Black) != (plies % 2 == 1);
  return 1 + (plies + (blackStarted ? 1 : 0)) / 2;
}

}  // namespace

void PrintBoard(const Position& pos) {
  char fen[FenBufferSize];
  WriteFen(pos, fen);
  WriteLine("   +-------------------+");
  // The board field lists the ranks from 9 (black's side) down to 0, each
  // from file a; a digit stands for that many empty squares.
  const char* cursor = fen;
  for (int rank = Ranks - 1; rank >= 0; --rank) {
    char row[2 * Files + 1];
    int file = 0;
    for (; *cursor != '\0' && *cursor != '/' && *cursor != ' '; ++cursor) {
      const int empty = std::isdigit(static_cast<unsigned char>(*cursor)) ? *cursor - '0' : 0;
      for (int i = 0; i < (empty > 0 ? empty : 1) && file < Files; ++i, ++file) {
        row[2 * file] = ' ';
        row[2 * file + 1] = empty > 0 ? '.' : *cursor;
      }
    }
    for (; file < Files; ++file) row[2 * file] = ' ', row[2 * file + 1] = '.';
    row[2 * Files] = '\0';
    if (*cursor == '/') ++cursor;
    WriteLine(" %d |%s |", rank, row);
  }
  WriteLine("   +-------------------+");
  WriteLine("     a b c d e f g h i");
  // The board field and the side, then the six-field counters.
  const char* side = std::strchr(fen, ' ') + 1;
  WriteLine("Fen: %.*s - - %u %u", static_cast<int>(side + 1 - fen), fen, pos.quietPlyCount, MoveNumber(pos));
  WriteLine("Key: %08" PRIX32 "%08" PRIX32, pos.zobristKey.high, pos.zobristKey.low);
}
