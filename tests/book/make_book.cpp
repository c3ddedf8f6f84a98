// Writes the engine's opening book from opening lines.
//
//   zelka_make_book openings.txt > book.dat
//
// Each line of the input is a sequence of moves from the start position in
// the notation players write (piece letter, file, + - or =, file or ranks,
// counted from the mover's right) or as engine move text ("h2e2"); a weight
// after a colon ("C2=5:100") puts the move into the book. A move without a
// weight only leads on and must already be in the book from an earlier line.
// Every move is played out and must be legal, so each book line holds the
// position before its move. "#" starts a comment.

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/tables.h"
#include "movegen/legality.h"

namespace {

constexpr char StartFen[] = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";

int PieceTypeOfLetter(char letter) {
  switch (letter) {
    case 'R': return Rook;
    case 'C': return Cannon;
    case 'H': case 'N': return Knight;
    case 'K': return King;
    case 'A': return Advisor;
    case 'E': case 'B': return Bishop;
    case 'P': return Pawn;
    default: return NoPieceType;
  }
}

// The grid file of a file number counted from the mover's right.
int GridFile(int side, int number) { return side == Red ? 12 - number : 2 + number; }

// A move in players' notation, or NoMove when it names no single piece.
Move ParseNotation(const char* text, const Position& pos) {
  const int side = static_cast<int>(pos.sideToMove);
  const int type = PieceTypeOfLetter(text[0]);
  if (type == NoPieceType || !std::isdigit(text[1]) || !std::strchr("+-=", text[2]) || !std::isdigit(text[3]))
    return NoMove;
  const int file = GridFile(side, text[1] - '0');
  int from = 0;
  for (int rank = 3; rank <= 12; ++rank) {
    const int square = MakeSquare(rank, file);
    const int slot = pos.board[square];
    if (slot == 0 || SlotCode(slot) != PieceCode(side, type)) continue;
    if (from != 0) return NoMove;  // two such pieces on the file
    from = square;
  }
  if (from == 0) return NoMove;
  const int forward = side == Red ? -16 : 16;
  const int direction = text[2] == '+' ? forward : -forward;
  const int value = text[3] - '0';
  int to;
  if (type == Knight || type == Bishop || type == Advisor) {
    const int toFile = GridFile(side, value);
    const int fileStep = toFile - FileOf(from);
    const int ranks = type == Knight ? 3 - std::abs(fileStep) : type == Bishop ? 2 : 1;
    to = from + fileStep + direction * ranks;
  } else if (text[2] == '=') {
    to = MakeSquare(RankOf(from), GridFile(side, value));
  } else {
    to = from + direction * value;
  }
  if (to < 0 || to > 255) return NoMove;
  return CreateMove(from, to);
}

Move ParseMove(const std::string& token, const Position& pos) {
  if (token.size() == 4 && std::islower(static_cast<unsigned char>(token[0]))) return TextToMove(token.c_str());
  if (token.size() == 4) return ParseNotation(token.c_str(), pos);
  return NoMove;
}

// The board field and the side letter.
std::string PositionText(const Position& pos) {
  char fen[FenBufferSize];
  WriteFen(pos, fen);
  std::string text = fen;
  return text.substr(0, text.find(' ') + 2);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s openings.txt\n", argv[0]);
    return 2;
  }
  std::FILE* input = std::fopen(argv[1], "r");
  if (input == nullptr) {
    std::fprintf(stderr, "cannot open %s\n", argv[1]);
    return 2;
  }
  InitTables();
  std::map<std::pair<std::string, std::string>, int> weights;  // (position, move) -> weight
  int lineNumber = 0;
  char text[4096];
  Position pos;
  while (std::fgets(text, sizeof text, input) != nullptr) {
    ++lineNumber;
    if (char* comment = std::strchr(text, '#')) *comment = '\0';
    ReadFen(pos, StartFen);
    for (char* token = std::strtok(text, " \t\r\n"); token != nullptr; token = std::strtok(nullptr, " \t\r\n")) {
      char* colon = std::strchr(token, ':');
      const int weight = colon != nullptr ? std::atoi(colon + 1) : -1;
      if (colon != nullptr) *colon = '\0';
      const Move move = ParseMove(token, pos);
      if (move == NoMove || !IsLegalInPosition(move, pos)) {
        std::fprintf(stderr, "line %d: %s is not a legal move in %s\n", lineNumber, token, PositionText(pos).c_str());
        return 1;
      }
      char moveText[5];
      MoveToText(move, moveText);
      const auto key = std::make_pair(PositionText(pos), std::string(moveText));
      const auto known = weights.find(key);
      if (known == weights.end() && weight < 0) {
        std::fprintf(stderr, "line %d: %s needs a weight\n", lineNumber, token);
        return 1;
      }
      if (known != weights.end() && weight >= 0 && weight != known->second) {
        std::fprintf(stderr, "line %d: %s has weight %d before\n", lineNumber, token, known->second);
        return 1;
      }
      if (known == weights.end()) {
        weights.emplace(key, weight);
        std::printf("%s %d %s\n", moveText, weight, key.first.c_str());
      }
      UndoRecord undo;
      MakeMove(pos, move, undo);
    }
  }
  std::fclose(input);
  return 0;
}
