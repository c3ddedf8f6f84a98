#pragma once

// The shape both protocols' command tables share: a row's word, how it is
// found at the start of a line, and its handler.

#include <cstddef>
#include <cstring>

#include "search/engine.h"
#include "shell/protocol.h"
#include "shell/text.h"

// How a row's word is found at the start of the line:
//   Whole   the lower-cased rest of the line is the word;
//   Prefix  the lower-cased line begins with the word;
//   Head    the line begins with the word in any letter case, and the line
//           keeps its case: FEN letters tell the colours, and a book's file
//           name is written as it is;
//   Word    as Head, and the word ends the line or a blank or tab follows it.
enum class Match { Whole, Prefix, Head, Word };

// A handler takes the engine, the argument (past the word and its blanks)
// and the whole line, for the commands that quote it.
using CommandHandler = void (*)(Engine& engine, const char* argument, const char* line);

// Whether `text` starts with `word` as `match` asks; Whole and Prefix expect
// the text lower-cased.
bool CommandMatches(Match match, const char* word, const char* text);

// The row of the command at the cursor, with the cursor past its word; or
// nullptr. The Head and Word rows are tried on the line as it is; then the
// line is lower-cased in place for the others (rows with a `word` and a
// `match`).
template <class Row, std::size_t Count>
const Row* FindCommand(const Row (&rows)[Count], char*& cursor) {
  auto keepsCase = [](const Row& row) { return row.match == Match::Head || row.match == Match::Word; };
  for (const Row& row : rows)
    if (keepsCase(row) && CommandMatches(row.match, row.word, cursor)) {
      cursor += std::strlen(row.word);
      return &row;
    }
  LowerCase(cursor);
  for (const Row& row : rows)
    if (!keepsCase(row) && CommandMatches(row.match, row.word, cursor)) {
      cursor += std::strlen(row.word);
      return &row;
    }
  return nullptr;
}

// Reads one command line and runs its row's handler; a line that is no
// command goes to `unknown`, whole, the rest lower-cased past the blanks.
template <class Row, std::size_t Count>
void HandleLine(const Row (&rows)[Count], Engine& engine, void (*unknown)(const char* line)) {
  // On the stack, not shared: a command read during a search must not
  // overwrite the line of the "go" that started it.
  char line[CommandLineCapacity];
  ReadInputLine(line);
  char* cursor = SkipBlanks(line);
  if (*cursor == '\0') return;
  if (const Row* row = FindCommand(rows, cursor))
    row->run(engine, SkipBlanks(cursor), line);
  else
    unknown(line);
}
