// `zelka makebook`: the options, the tally of the games into candidates,
// their weights and the book text. The search's part is makebook_search.cpp.

#include "tools/makebook.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <utility>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/tables.h"
#include "tools/number_argument.h"
#include "tools/style_argument.h"

namespace {

constexpr int BookWeightLimit = 32767;
constexpr int MaxExtendPlies = 100;

// The FEN up to its first blank, so without the side to move. The tally uses it as its key, which
// works because boards are first brought to red to move.
std::string BoardField(const Position& pos) {
  char fen[FenBufferSize];
  WriteFen(pos, fen);
  const char* blank = std::strchr(fen, ' ');
  return std::string(fen, blank != nullptr ? static_cast<std::size_t>(blank - fen) : std::strlen(fen));
}

// The board field of the colour mirror of `board` (red to move).
std::string MirroredBoard(const std::string& board) {
  const auto pos = std::make_unique<Position>();
  // The field names no side, so " w" is added to make it readable; a board that cannot be read
  // comes back unchanged.
  if (!ReadFen(*pos, (board + " w").c_str())) return board;
  MirrorPosition(*pos);
  return BoardField(*pos);
}

std::string MoveText(Move move) {
  // Four characters, as in h2e2, and the closing zero.
  char text[5];
  MoveToText(move, text);
  return text;
}

// The mover's points for a game: 2 a win, 1 a draw or no result, 0 a loss.
int Points(GameRecordResult result, int mover) {
  switch (result) {
    case GameRecordResult::RedWin: return mover == Red ? 2 : 0;
    case GameRecordResult::BlackWin: return mover == Black ? 2 : 0;
    case GameRecordResult::Draw:
    case GameRecordResult::Unknown: break;
  }
  return 1;
}

std::int64_t RawWeight(const BookEntry& entry, BookWeighting weighting) {
  switch (weighting) {
    case BookWeighting::Count: return entry.count;
    // The points are at most twice the count, so this is a percentage; adding half the divisor
    // rounds it. Two wins and a loss give 4 points in 3 games: (400 + 3) / 6 = 67. The count must
    // not be 0, which a minCount of at least 1 ensures.
    case BookWeighting::Result: return (100 * entry.points + entry.count) / (2 * entry.count);  // rounded
    case BookWeighting::Both: break;
  }
  return entry.points;
}

// Weights of one position's candidates; a position whose largest weight is
// beyond the book's range has all of them scaled down alike.
void SetWeights(std::vector<BookEntry>::iterator first, std::vector<BookEntry>::iterator last,
                BookWeighting weighting) {
  std::int64_t largest = 0;
  for (auto entry = first; entry != last; ++entry) largest = std::max(largest, RawWeight(*entry, weighting));
  for (auto entry = first; entry != last; ++entry) {
    std::int64_t weight = RawWeight(*entry, weighting);
    // With a largest weight of 100000, that move gets 32767 and one of 50000 gets 16384. A small
    // weight is kept at 1 or more, so scaling does not turn a candidate into one of weight 0; a
    // weight that was 0 stays 0.
    if (largest > BookWeightLimit && weight > 0)
      weight = std::max<std::int64_t>(1, (weight * BookWeightLimit + largest / 2) / largest);
    entry->weight = static_cast<int>(weight);
  }
}

// --- the command line ---

bool ReadNumber(const std::string& text, int low, int high, int& value) {
  long number = 0;
  if (!ReadWholeNumber(text.c_str(), low, high, number)) return false;
  value = static_cast<int>(number);
  return true;
}

struct CommandLine {
  MakeBookOptions options;
  std::string outputFile;  // empty: standard output
  std::vector<std::string> inputFiles;
};

// False with `fault` set on a mistake (empty for a request for help).
bool ParseCommandLine(int argc, char** argv, CommandLine& line, std::string& fault) {
  // Looked at after the loop, so --margin may stand before --verify.
  bool verifyOptionGiven = false;  // one that goes with --verify
  for (int i = 2; i < argc; ++i) {
    std::string name = argv[i];
    // A lone "-" and an empty argument count as file names too.
    if (name.size() < 2 || name[0] != '-') {
      line.inputFiles.push_back(name);
      continue;
    }
    std::string value;
    bool valueAttached = false;
    // Only names with two dashes are split at "=": "--max-ply=30" is, while "-o=book" stays whole
    // and is refused as unknown.
    if (const std::size_t equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = name.substr(equals + 1);
      name.resize(equals);
      valueAttached = true;
    }
    // The option's value: attached with "=", else the next argument.
    const auto take = [&](std::string& text) {
      if (valueAttached) {
        text = value;
        return true;
      }
      if (i + 1 >= argc) return false;
      text = argv[++i];
      return true;
    };
    std::string text;
    MakeBookOptions& options = line.options;
    bool good = true;
    if (name == "-o" || name == "--output") {
      // An empty name is refused, because an empty outputFile means standard output.
      good = take(line.outputFile) && !line.outputFile.empty();
    } else if (name == "--max-ply") {
      good = take(text) && ReadNumber(text, 1, MaxGamePlies, options.maxPly);
    } else if (name == "--min-count") {
      good = take(text) && ReadNumber(text, 1, 1000000000, options.minCount);
    } else if (name == "--weight") {
      good = take(text);
      // When take finds no value, `text` is still empty, matches none of the names and leaves
      // `good` false.
      if (text == "count") options.weighting = BookWeighting::Count;
      else if (text == "result") options.weighting = BookWeighting::Result;
      else if (text == "both") options.weighting = BookWeighting::Both;
      else good = false;
    } else if (name == "--verify") {
      options.verify = true;
      // The depth is optional: taken when the value is a number.
      int depth = 0;
      if (valueAttached) {
        good = ReadNumber(value, 1, 63, options.depth);
      } else if (i + 1 < argc && ReadNumber(argv[i + 1], -1000000, 1000000, depth)) {
        // The wide range in the test above only asks whether the argument is a number. "--verify
        // 64" is therefore refused as a depth instead of being read as a file named 64, while
        // "--verify games.txt" leaves the name for the next round.
        good = ReadNumber(argv[++i], 1, 63, options.depth);
      }
    } else if (name == "--style") {
      verifyOptionGiven = true;
      good = take(text) && ReadStyleArgument(text.c_str(), options.style);
    } else if (name == "--margin") {
      verifyOptionGiven = true;
      good = take(text) && ReadNumber(text, 0, 100000, options.margin);
    } else if (name == "--extend") {
      verifyOptionGiven = true;
      good = take(text) && ReadNumber(text, 0, MaxExtendPlies, options.extendPlies);
    } else if (name == "--red-side" && !valueAttached) {
      options.redSide = true;
    } else if (name == "-h" || name == "--help") {
      fault.clear();
      return false;
    } else {
      // Quotes argv[i] rather than `name`, which has lost its "=" part by now; no value has been
      // taken on this path, so `i` still points at the option.
      fault = "unknown option \"" + std::string(argv[i]) + "\"";
      return false;
    }
    if (!good) {
      fault = name + " needs a value as the usage says";
      return false;
    }
  }
  if (verifyOptionGiven && !line.options.verify) {
    fault = "--style, --margin and --extend go with --verify";
    return false;
  }
  if (line.inputFiles.empty()) {
    fault = "no game files given";
    return false;
  }
  return true;
}

// Binary mode hands the bytes on unchanged. An empty file is read successfully as empty text, and
// `text` is left alone on failure.
bool ReadWholeFile(const std::string& name, std::string& text) {
  std::ifstream file(name, std::ios::binary);
  if (!file) return false;
  std::ostringstream contents;
  contents << file.rdbuf();
  if (file.bad()) return false;
  text = contents.str();
  return true;
}

const char* WeightingName(BookWeighting weighting) {
  switch (weighting) {
    case BookWeighting::Count: return "count";
    case BookWeighting::Result: return "result";
    case BookWeighting::Both: break;
  }
  return "both";
}

}  // namespace

std::string MakeBookArguments() {
  return "  FILE              games: one a line (\"[*WEIGHT] h2e2 h9g7 ... [1-0|0-1|1/2-1/2]\", # a comment),\n"
         "                    or PGN with moves such as h2e2 or H2-E2 (read as PGN when named *.pgn)\n"
         "  -o FILE           write the book to FILE instead of standard output\n"
         "  --max-ply N       read the first N plies of each game (default 20)\n"
         "  --min-count N     drop moves played in fewer than N games (default 1)\n"
         "  --weight W        count (games), result (the mover's score in percent) or both\n"
         "                    (2 a win, 1 a draw or no result, 0 a loss); default count\n"
         "  --verify [DEPTH]  search every move to DEPTH (1 to 63, default 10) and drop the moves that\n"
         "                    score more than the margin below the best move of their position\n"
         "  --style S         the style of --verify: " + std::string(StyleArgumentChoices) + "\n"
         "  --margin CP       the margin of --verify, in centipawns (default 100)\n"
         "  --extend PLIES    with --verify: lines that end before PLIES (up to " +
         std::to_string(MaxExtendPlies) + ") go on with the engine's best moves\n"
         "  --red-side        write every position with red to move (a position and its colour mirror\n"
         "                    share their lines either way; by default a position is written with\n"
         "                    the side to move most of its games had)\n";
}

// Replays each game from the start position and adds its weight and points to one entry for each
// board and move. Black's moves are stored as their colour mirror, so that a position and its
// mirror share their entries and every entry's board has red to move. Afterwards rare moves are
// dropped, the rest sorted, and the weights set board by board.
std::vector<BookEntry> TallyGames(const std::vector<GameRecord>& games, const MakeBookOptions& options) {
  std::map<std::pair<std::string, Move>, BookEntry> tally;
  // By board: the game weight that reached it with black to move, less red's.
  std::map<std::string, std::int64_t> blackToMove;
  const auto pos = std::make_unique<Position>();
  const auto mirror = std::make_unique<Position>();
  for (const GameRecord& game : games) {
    ReadFen(*pos, StartPositionFen);
    std::set<std::pair<std::string, Move>> seen;  // a game counts once for a candidate
    // The inner max keeps a negative maxPly from becoming a huge unsigned number; it reads no
    // plies instead.
    const std::size_t plies = std::min(game.moves.size(), static_cast<std::size_t>(std::max(options.maxPly, 0)));
    for (std::size_t ply = 0; ply < plies; ++ply) {
      const Move move = game.moves[ply];
      const int mover = static_cast<int>(pos->sideToMove);
      std::pair<std::string, Move> key;
      if (mover == Red) {
        key = {BoardField(*pos), move};
      } else {
        CopyPosition(*mirror, *pos);
        MirrorPosition(*mirror);
        key = {BoardField(*mirror), MirrorMove(move)};
      }
      // Counted at every visit, even when the game has already counted for this candidate. Black
      // to move in a game of weight 3 and red in one of weight 2 leave 1, so the position is
      // written with black to move; a tie goes to red.
      blackToMove[key.first] += mover == Black ? game.weight : -game.weight;
      if (seen.insert(key).second) {
        BookEntry& entry = tally[key];
        entry.board = key.first;
        entry.move = key.second;
        // A game of weight 5 counts as five games: 5 to the count and, for a win, 10 to the
        // points.
        entry.count += game.weight;
        entry.points += static_cast<std::int64_t>(game.weight) * Points(game.result, mover);
      }
      UndoRecord undo;
      MakeMove(*pos, move, undo);
    }
  }

  std::vector<BookEntry> entries;
  for (auto& [key, entry] : tally) {
    // Compares the sum of game weights, so a single game of weight 5 passes a minimum of 5.
    if (entry.count < options.minCount) continue;
    // Read before the next line moves the entry, and its board string, away. All moves of a board
    // get the same answer, so they are written with the same side.
    entry.blackToMove = blackToMove[entry.board] > 0;
    entries.push_back(std::move(entry));
  }
  SortBookEntries(entries);
  // Each round takes the run of entries with one board, since weights are scaled within a
  // position. This needs the sort above, which puts those entries side by side.
  for (auto first = entries.begin(); first != entries.end();) {
    auto last = first;
    while (last != entries.end() && last->board == first->board) ++last;
    SetWeights(first, last, options.weighting);
    first = last;
  }
  return entries;
}

const std::string& StartBoard() {
  static const std::string board(StartPositionFen, std::strcspn(StartPositionFen, " "));
  return board;
}

// Moves are ordered by their text, not by the value of Move, so that the order is the one seen in
// the written book.
void SortBookEntries(std::vector<BookEntry>& entries) {
  std::sort(entries.begin(), entries.end(), [](const BookEntry& a, const BookEntry& b) {
    if (a.board != b.board) return a.board < b.board;
    return MoveText(a.move) < MoveText(b.move);
  });
}

// Entries hold boards with red to move; those that mostly had black to move are turned back into
// their mirror here, board and move together, unless redSide asks for red throughout.
std::string BookText(const std::vector<BookEntry>& entries, bool redSide) {
  struct Written {
    std::string board, side, move;
    int weight;
  };
  std::vector<Written> lines;
  // Boards already mirrored, so that a position with several moves is set up and mirrored only
  // once.
  std::map<std::string, std::string> mirrors;
  for (const BookEntry& entry : entries) {
    if (redSide || !entry.blackToMove) {
      lines.push_back({entry.board, "w", MoveText(entry.move), entry.weight});
      continue;
    }
    auto mirror = mirrors.find(entry.board);
    if (mirror == mirrors.end()) mirror = mirrors.emplace(entry.board, MirroredBoard(entry.board)).first;
    lines.push_back({mirror->second, "b", MoveText(MirrorMove(entry.move)), entry.weight});
  }
  // Mirroring changes the board text, so the order of the entries no longer holds and the lines
  // are sorted anew.
  std::sort(lines.begin(), lines.end(), [](const Written& a, const Written& b) {
    if (a.board != b.board) return a.board < b.board;
    if (a.side != b.side) return a.side < b.side;
    return a.move < b.move;
  });
  std::string text;
  for (const Written& line : lines)
    text += line.move + " " + std::to_string(line.weight) + " " + line.board + " " + line.side + "\n";
  return text;
}

// After red's move black is to move, so the position is mirrored to get back to the red-to-move
// form that entries are keyed by. The result is empty for a board that cannot be read.
std::string BoardAfterMove(const std::string& board, Move move) {
  const auto pos = std::make_unique<Position>();
  if (!ReadFen(*pos, (board + " w").c_str())) return std::string();
  UndoRecord undo;
  MakeMove(*pos, move, undo);
  MirrorPosition(*pos);
  return BoardField(*pos);
}

// Walks the book breadth first from the start position and counts the positions with book moves at
// each ply. A position belongs to the ply where it is first reached: `visited` keeps
// transpositions, mirrors and repetitions from being counted again, and so also lets the walk end.
std::vector<int> PositionsByPly(const std::vector<BookEntry>& entries) {
  std::map<std::string, std::vector<Move>> moves;
  for (const BookEntry& entry : entries) moves[entry.board].push_back(entry.move);
  std::vector<int> counts;
  std::set<std::string> visited;
  std::set<std::string> frontier = {StartBoard()};
  visited = frontier;
  while (!frontier.empty()) {
    std::set<std::string> next;
    int count = 0;
    for (const std::string& board : frontier) {
      const auto found = moves.find(board);
      // A position that is reached but has no move in the book is not counted.
      if (found == moves.end()) continue;
      ++count;
      for (const Move move : found->second) {
        const std::string child = BoardAfterMove(board, move);
        if (visited.insert(child).second) next.insert(child);
      }
    }
    // Ends the walk without adding a 0, so the list stops at the last ply that has book positions.
    if (count == 0) break;
    counts.push_back(count);
    frontier = std::move(next);
  }
  return counts;
}

// Reads the games, tallies them, lets --verify change the entries, and writes the text. Reports go
// to standard error, because standard output may be carrying the book. Returns 0 for a book
// written or help shown, 1 when a file or the games fail, and 2 for a faulty command line.
int RunMakeBookTool(int argc, char** argv) {
  CommandLine line;
  std::string fault;
  if (!ParseCommandLine(argc, argv, line, fault)) {
    if (fault.empty()) {
      std::printf("usage: zelka %s\n%s", MakeBookSynopsis, MakeBookArguments().c_str());
      return 0;
    }
    std::fprintf(stderr, "zelka makebook: %s\nusage: zelka %s\n%s", fault.c_str(), MakeBookSynopsis,
                 MakeBookArguments().c_str());
    return 2;
  }
  // Comes before any position is set up: reading and tallying the games depend on it.
  InitTables();

  std::vector<GameRecord> games;
  for (const std::string& fileName : line.inputFiles) {
    std::string text;
    if (!ReadWholeFile(fileName, text)) {
      std::fprintf(stderr, "zelka makebook: cannot read %s\n", fileName.c_str());
      return 1;
    }
    std::vector<std::string> problems;
    // Games of all files collect in one list. Problems are printed but do not stop the run; only a
    // file that cannot be read, or no game at all, does.
    ReadGameRecords(text, fileName, DetectRecordFormat(fileName, text), line.options.maxPly, games, problems);
    for (const std::string& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
  }
  if (games.empty()) {
    std::fprintf(stderr, "zelka makebook: no games read; no book written\n");
    return 1;
  }

  std::vector<BookEntry> entries = TallyGames(games, line.options);
  std::set<std::string> positions;
  for (const BookEntry& entry : entries) positions.insert(entry.board);
  std::fprintf(stderr,
               "zelka makebook: %zu games; %zu moves in %zu positions (--max-ply %d, --min-count %d, --weight %s)\n",
               games.size(), entries.size(), positions.size(), line.options.maxPly, line.options.minCount,
               WeightingName(line.options.weighting));
  if (line.options.verify) {
    VerifyReport report;
    // May drop entries and, with --extend, add some, so the text and the counts by ply are made
    // only afterwards.
    VerifyBook(entries, line.options, report, stderr);
    std::fprintf(stderr,
                 "zelka makebook: style %s, depth %d, margin %d: %d searches of %d positions; %d moves dropped",
                 StyleArgumentName(line.options.style), line.options.depth, line.options.margin, report.searches,
                 report.positions, report.dropped);
    if (line.options.extendPlies > 0)
      std::fprintf(stderr, ", %d added by extension to ply %d", report.added, line.options.extendPlies);
    std::fprintf(stderr, "\n");
  }

  const std::string text = BookText(entries, line.options.redSide);
  std::FILE* output = stdout;
  if (!line.outputFile.empty()) {
    // Opened only now that the text is complete, since "wb" empties an existing file: a run that
    // fails earlier leaves the old book as it was.
    output = std::fopen(line.outputFile.c_str(), "wb");
    if (output == nullptr) {
      std::fprintf(stderr, "zelka makebook: cannot write %s\n", line.outputFile.c_str());
      return 1;
    }
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), output) == text.size();
  // Buffered output may fail only when it is flushed, so this result matters as much as that of
  // fwrite. Standard output is flushed but not closed, as it was not opened here.
  const bool closed = output == stdout ? std::fflush(output) == 0 : std::fclose(output) == 0;
  if (!written || !closed) {
    std::fprintf(stderr, "zelka makebook: writing the book failed\n");
    return 1;
  }

  std::string plies;
  for (const int count : PositionsByPly(entries)) plies += " " + std::to_string(count);
  std::fprintf(stderr, "zelka makebook: %zu lines written; book positions by ply from the start:%s\n",
               entries.size(), plies.c_str());
  return 0;
}
