// "d": the board drawn from the position's own FEN, so that the drawing and
// the FEN below it can never disagree.

#include "shell/board_display.h"

#include <cctype>
#include <cinttypes>
#include <cstring>

#include "board/fen.h"
#include "platform/output.h"

namespace {

constexpr int Files = 9;
constexpr int Ranks = 10;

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
  WriteLine("Fen: %s", fen);
  WriteLine("Key: %08" PRIX32 "%08" PRIX32, pos.zobristKey.high, pos.zobristKey.low);
}
