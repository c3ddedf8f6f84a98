#pragma once

// Game records that a book is made from: one game a line in move text, or
// PGN whose movetext uses the same coordinates. Every game starts at the
// start position; each move is checked for legality as it is read.
//
// Game lines:  [*WEIGHT] MOVE MOVE ... [RESULT]   # comment
//   h2e2 h9g7 h0g2 i9h9 1-0
//   *3 h2e2 h7e7          (counts as three games)
// Moves are "h2e2" or "H2-E2"; results are 1-0, 0-1, 1/2-1/2 or *.
//
// PGN: tags ([Result "1-0"]; a [FEN] other than the start position makes
// the game be skipped), move numbers, {comments}, ; comments, (variations)
// and $NAGs are understood; a result or the next tag section ends a game.

#include <string>
#include <vector>

#include "board/position.h"

enum class GameRecordResult { Unknown, RedWin, BlackWin, Draw };

struct GameRecord {
  std::vector<Move> moves;  // legal in turn from the start position
  GameRecordResult result = GameRecordResult::Unknown;
  int weight = 1;           // the game counts as this many
  int line = 0;             // where its record starts, counted from 1
};

enum class RecordFormat { GameLines, Pgn };

// PGN when the file name ends in ".pgn" (any case), or when the text's first
// line that is not blank or a "#" comment starts with a tag or a move number.
RecordFormat DetectRecordFormat(const std::string& fileName, const std::string& text);

// A move as the records write it ("h2e2", "H2-E2", "h2-e2"; a trailing
// "+", "#", "!" or "?" is ignored). False for any other text.
bool ReadCoordinateMove(const std::string& text, Move& move);

// Appends the games of `text` to `games`. Only the first `maxPly` moves of a
// game are read and checked; the rest is skipped up to the end of the game.
// A move that cannot be read or is not legal ends its game: the moves before
// it are kept, and "FILE:LINE: ..." naming the move goes to `problems`, as
// does every other fault (a bad weight, a set-up position).
void ReadGameRecords(const std::string& text, const std::string& fileName, RecordFormat format, int maxPly,
                     std::vector<GameRecord>& games, std::vector<std::string>& problems);

// The start position's FEN board field and side letter.
extern const char* const StartPositionFen;
