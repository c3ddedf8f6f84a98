// Finding a command table's word at the start of a line.

#include "shell/command_table.h"

#include <cctype>
#include <cstring>

#include "shell/text.h"

namespace {

// The first `length` characters of `text` are `word` in any letter case.
bool HeadMatches(const char* text, const char* word, std::size_t length) {
  // Only the text is lower-cased here, so a table word must itself be in lower case to match. The
  // '\0' test ends the loop on a line shorter than the word.
  for (std::size_t i = 0; i < length; ++i)
    if (text[i] == '\0' || std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
  return true;
}

bool KeepsCase(const Command& row) { return row.match == Match::Head || row.match == Match::Word; }

}  // namespace

bool CommandMatches(Match match, const char* word, const char* text) {
  const std::size_t length = std::strlen(word);
  switch (match) {
    case Match::Whole:
      return std::strcmp(text, word) == 0;
    case Match::Prefix:
      return std::strncmp(text, word, length) == 0;
    case Match::Head:
      return HeadMatches(text, word, length);
    case Match::Word:
      // HeadMatches has found `length` characters before the end, so text[length] is at most the
      // terminator.
      return HeadMatches(text, word, length) && (text[length] == '\0' || text[length] == ' ' || text[length] == '\t');
  }
  return false;
}

const Command* FindCommand(CommandTable commands, char*& cursor) {
  // The first matching row wins: a Head row "go" above "gone" would take the line "gone" and leave
  // "ne".
  for (const Command& row : commands)
    if (KeepsCase(row) && CommandMatches(row.match, row.word, cursor)) {
      cursor += std::strlen(row.word);
      return &row;
    }
  // Nothing undoes this: on nullptr the caller's line stays lower-cased from the cursor on.
  LowerCase(cursor);
  for (const Command& row : commands)
    if (!KeepsCase(row) && CommandMatches(row.match, row.word, cursor)) {
      cursor += std::strlen(row.word);
      return &row;
    }
  return nullptr;
}
