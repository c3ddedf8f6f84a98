#pragma once

// The shape of a protocol's command table: a row's word, how it is found at
// the start of a line, and its handler.

#include <cstddef>
#include <span>

struct ShellEngine;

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
using CommandHandler = void (*)(ShellEngine& engine, const char* argument, const char* line);

struct Command {
  const char* word;
  Match match;
  CommandHandler run;
};

using CommandTable = std::span<const Command>;

// Whether `text` starts with `word` as `match` asks; Whole and Prefix expect
// the text lower-cased.
bool CommandMatches(Match match, const char* word, const char* text);

// The row of the command at the cursor, with the cursor past its word; or
// nullptr. The Head and Word rows are tried on the line as it is; then the
// line is lower-cased in place for the others.
const Command* FindCommand(CommandTable commands, char*& cursor);
