#pragma once

// `zelka makebook [options] FILE...`: an opening book in the engine's format
// (see book/book.h) made from game records (see book/game_records.h), with
// every move optionally checked by the engine's own search.
//
// A game position and its colour mirror are one book position, held from
// red's side (a position with black to move as its mirror, the move
// mirrored) and searched in that form; the lookup matches either (see
// BookMatch). The book file writes each position with the side to move that
// most of its games had, because the lookup prints the candidate lines' own
// move text: a line written for red would show black's moves mirrored.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "board/position.h"
#include "book/game_records.h"
#include "search/style.h"

// How a candidate's weight follows from its games.
enum class BookWeighting {
  Count,   // the games that played it
  Result,  // the mover's score in them, in percent (a win 100, a draw or no result 50, a loss 0)
  Both,    // points: 2 a win, 1 a draw or no result, 0 a loss (the count where no result is known)
};

struct MakeBookOptions {
  int maxPly = 20;      // plies read of each game
  int minCount = 1;     // fewer games than this drop a candidate
  BookWeighting weighting = BookWeighting::Count;
  bool verify = false;  // search every candidate and drop the bad ones
  int depth = 10;       // of every search
  SearchStyle style = SearchStyle::Classic;  // of every search
  int margin = 100;     // a candidate further below the best score of its position is dropped
  int extendPlies = 0;  // lines ending before this ply go on with the engine's own best moves
  bool redSide = false; // write every position from red's side
};

struct BookEntry {
  std::string board;         // the FEN board field; red is to move
  Move move = NoMove;        // for red, in that position
  std::int64_t count = 0;    // games that played it, by their weights
  std::int64_t points = 0;   // the mover's: 2 a win, 1 a draw or no result, 0 a loss
  int weight = 0;            // as written: -32768..32767
  bool extension = false;    // the engine's own best move, added by extension
  bool blackToMove = false;  // written as the mirror: most of the games reached it with black to move
};

// The candidates of the first options.maxPly plies of the games, each
// counted once a game, with at least options.minCount games and their
// weights (scaled down, within a position, to the book's 16-bit range).
// Sorted by board, then move text, as held. The engine's tables must be
// built (InitTables).
std::vector<BookEntry> TallyGames(const std::vector<GameRecord>& games, const MakeBookOptions& options);

struct VerifyReport {
  int positions = 0;  // positions searched
  int searches = 0;
  int dropped = 0;
  int added = 0;      // moves added by extension
};

// Searches each position of `entries` and each of its candidates to
// options.depth in options.style, and drops the candidates more than options.margin below
// the best score; then extends the lines as options.extendPlies asks. Each
// search starts from an empty table with bench's fixed Zobrist keys (which
// this sets) and reads no input, so the same entries give the same result.
// Moves added by extension are written for the side to move at their ply.
// The engine's tables must be built (InitTables). A line per dropped move
// goes to `log`. Keeps the sorting.
void VerifyBook(std::vector<BookEntry>& entries, const MakeBookOptions& options, VerifyReport& report,
                std::FILE* log);

// By board, then move text, as held.
void SortBookEntries(std::vector<BookEntry>& entries);

// The board field of the start position.
const std::string& StartBoard();

// The book file: "move weight board side", a line per entry, each written
// as blackToMove says (from red's side for all with `redSide`), sorted by
// board, side and move as written.
std::string BookText(const std::vector<BookEntry>& entries, bool redSide = false);

// The board field of the position after `move` from `board` (red to move),
// mirrored back to red's side.
std::string BoardAfterMove(const std::string& board, Move move);

// How many positions with candidates the start position reaches along the
// entries' moves, by the fewest plies that reach them (index 0: the start).
std::vector<int> PositionsByPly(const std::vector<BookEntry>& entries);

// The tool's line in zelka's usage text, and what its arguments may be.
inline constexpr char MakeBookSynopsis[] = "makebook [options] FILE...";
inline constexpr char MakeBookPurpose[] = "write an opening book from game records";
std::string MakeBookArguments();

// `zelka makebook ...` (argv[1] is "makebook"); returns the exit status: 0,
// 1 when a file cannot be read or written or no game is read, 2 for
// arguments it cannot take (with the reason on standard error).
int RunMakeBookTool(int argc, char** argv);
