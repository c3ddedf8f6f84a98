// `zelka perft DEPTH [POSITION]`: counts the leaves of the legal move tree
// with the engine's own generators, which is how they are checked against
// independent counts. POSITION is read the way people paste it: a whole FEN
// or only its board and side, as one argument or as several words, or
// "startpos", then perhaps "moves" and a line of moves.

#include "tools/perft.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/tables.h"
#include "movegen/legality.h"
#include "movegen/perft.h"
#include "platform/clock.h"
#include "movegen/position_text.h"

namespace {

constexpr int MaxPerftDepth = 20;
// The FEN of "startpos", without the word "fen".
constexpr const char* StartFen = StartPositionText + sizeof "fen " - 1;

// The leaves under each root move, one line per move, and their sum.
std::uint64_t Divide(Position& pos, const MoveList& list, int depth) {
  std::uint64_t nodes = 0;
  for (int i = 0; i < list.count; ++i) {
    UndoRecord undo;
    MakeMove(pos, list.moves[i], undo);
    const std::uint64_t count = Perft(pos, depth - 1);
    UnmakeMove(pos, list.moves[i], undo);
    nodes += count;
    char text[5];
    MoveToText(list.moves[i], text);
    std::printf("%s %llu\n", text, static_cast<unsigned long long>(count));
  }
  return nodes;
}

// A fault in the shape of the arguments: what it is, then the usage.
int Usage(const std::string& fault) {
  std::fprintf(stderr, "zelka perft: %s\nusage: zelka %s\n%s", fault.c_str(), PerftSynopsis,
               PerftArguments().c_str());
  return 2;
}

// A position or move the engine refuses.
int Refused(const std::string& fault) {
  std::fprintf(stderr, "zelka perft: %s\n", fault.c_str());
  return 2;
}

std::string Quoted(const std::string& word) { return '"' + word + '"'; }

bool IsNumber(const std::string& word) {
  return !word.empty() && word.find_first_not_of("0123456789") == std::string::npos;
}

// The arguments from `first` on, split at blanks and tabs.
std::vector<std::string> Words(int argc, char** argv, int first) {
  std::vector<std::string> words;
  for (int i = first; i < argc; ++i) {
    const std::string argument = argv[i];
    for (std::size_t at = argument.find_first_not_of(" \t"); at != std::string::npos;) {
      const std::size_t end = argument.find_first_of(" \t", at);
      words.push_back(argument.substr(at, end - at));
      at = argument.find_first_not_of(" \t", end);
    }
  }
  return words;
}

// Builds `pos` from the words of POSITION; 0, or the exit status after the
// fault has been reported.
int SetUpPosition(Position& pos, const std::vector<std::string>& words) {
  std::size_t at = 0;
  const auto ahead = [&](const char* word) { return at < words.size() && words[at] == word; };
  // As in the "position" command, which is where a pasted line may come from.
  const bool fenWord = ahead("fen");
  if (fenWord) ++at;

  std::string fen;
  if (!fenWord && (at == words.size() || ahead("startpos"))) {
    fen = StartFen;
    if (at < words.size()) ++at;
  } else if (at < words.size()) {
    fen = words[at++];
    // Without a side the FEN reader reports the missing side.
    if (at < words.size() && !ahead("moves")) {
      const std::string& side = words[at++];
      if (side != "w" && side != "r" && side != "b")
        return Refused("bad side letter " + Quoted(side) + " after the board field: w (or r) for red, b for black");
      fen += ' ' + side;
      // Then at most four fields that the engine does not use: "- -", which
      // other games give to castling and en passant, and the move counters.
      for (int field = 0; field < 4 && at < words.size() && !ahead("moves"); ++field, ++at)
        if (words[at] != "-" && !IsNumber(words[at]))
          return Refused("unexpected " + Quoted(words[at]) + " in the FEN after the side letter");
    }
  }
  if (at < words.size() && !ahead("moves"))
    return Usage("unexpected " + Quoted(words[at]) + " after the position (only \"moves\" and moves may follow it)");

  FenError error;
  if (!ReadFen(pos, fen.c_str(), error)) return Refused("refused position " + Quoted(fen) + ": " + FenErrorText(error));
  if (at == words.size()) return 0;

  ++at;  // "moves"
  for (int number = 1; at < words.size(); ++at, ++number) {
    const std::string& word = words[at];
    if (word.size() != 4 || !IsMoveText(word.c_str()))
      return Refused(MoveFaultText(number, word, MoveFault::NotMoveText));
    if (number > MaxGamePlies) return Refused(MoveFaultText(number, word, MoveFault::BeyondGameLength));
    const Move move = TextToMove(word.c_str());
    if (!IsLegalInPosition(move, pos)) return Refused(MoveFaultText(number, word, MoveFault::Illegal));
    UndoRecord undo;
    MakeMove(pos, move, undo);
  }
  return 0;
}

}  // namespace

std::string PerftArguments() {
  return "  DEPTH     1 to " + std::to_string(MaxPerftDepth) +
         "\n"
         "  POSITION  startpos (the default), or a FEN: the board and the side to move (w or b),\n"
         "            the other fields optional, as one argument or as separate words;\n"
         "            either may be followed by moves m1 m2 ... (such as: startpos moves h2e2 h9g7)\n";
}

int RunPerftTool(int argc, char** argv) {
  if (argc < 3) return Usage("no depth");
  char* end = nullptr;
  errno = 0;
  const long depth = std::strtol(argv[2], &end, 10);
  if (end == argv[2] || *end != '\0' || errno != 0 || depth < 1 || depth > MaxPerftDepth)
    return Usage("bad depth " + Quoted(argv[2]) + ": a whole number from 1 to " + std::to_string(MaxPerftDepth));

  InitTables();
  // The tree is deep but each node keeps only its move list on the stack;
  // the position itself is large, so it lives outside the frame.
  static Position pos;
  if (const int status = SetUpPosition(pos, Words(argc, argv, 3)); status != 0) return status;

  const std::int32_t start = ProcessClockMilliseconds();
  MoveList root;
  GenerateLegalMoves(root, pos);
  const std::uint64_t nodes = Divide(pos, root, static_cast<int>(depth));
  const std::int32_t elapsed = ProcessClockMilliseconds() - start;
  const std::uint64_t rate = nodes * 1000 / static_cast<std::uint64_t>(elapsed > 0 ? elapsed : 1);
  std::printf("nodes %llu time %d nps %llu\n", static_cast<unsigned long long>(nodes), elapsed,
              static_cast<unsigned long long>(rate));
  return 0;
}
