/*
 * Turns FEN strings, move lists and the perft file into values the tests can compare, and builds a
 * reference legal list by filtering every generated move through MoveKeepsKingSafe.
 */
#include "movegen_test_util.h"

#include <fstream>

#include "board/fen.h"
#include "board/tables.h"
#include "movegen/generate.h"
#include "movegen/legality.h"

PositionPtr FromFen(const std::string& fen) {
  auto pos = std::make_unique<Position>();
  EXPECT_TRUE(LoadFen(*pos, fen.c_str()));
  return pos;
}

std::vector<std::string> MoveTexts(const MoveList& list) {
  std::vector<std::string> texts;
  for (int i = 0; i < list.count; ++i) {
    char text[5];
    MoveToText(list.moves[i], text);
    texts.emplace_back(text);
  }
  return texts;
}

std::vector<std::string> PerftPositions() {
  std::ifstream file(ZELKA_TEST_DATA "/perft.txt");
  std::vector<std::string> positions;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    // Keeps the text before the first " ;"; without one, find returns npos and the whole line is
    // kept.
    positions.push_back(line.substr(0, line.find(" ;")));
  }
  return positions;
}

void ReferenceLegalMoves(MoveList& list, Position& pos) {
  GenerateMoves(list, pos);
  FilterMoves(list, pos, MoveKeepsKingSafe, true);
}
