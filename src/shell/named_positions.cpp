// The built-in test positions.

#include "shell/named_positions.h"

#include <cstring>
#include <string>

#include "shell/text.h"

namespace {

// One row serves both lookups: NamedPositionText matches the first name and NamedFen the second,
// and both hand out the same text, which may carry a "moves" list after the position.
struct NamedPosition {
  const char* positionName;    // for "position", letter case significant
  const char* specialFenName;  // for "getspecialfen", nullptr when it has none
  const char* text;
};

constexpr NamedPosition NamedPositions[] = {
    // "position" name      "getspecialfen" name      text
    {"startpos",            nullptr,                  StartPositionText},
    {"opengamepos",         "opengamepos",            OpeningGameText},
    {"midgamepos",          "midgamepos",             MiddleGameText},
    {"endgamepos",          "endgamepos",             "fen 4k4/4a4/4P4/9/9/9/9/4B4/9/4K4 w - - 0 1"},
    {"checkmatepos",        "checkmatepos",           "fen 2Pa5/3cr1r2/bnna1kC1b/4p2PN/3PPNP2/R5p1c/R1C6/3A5/3p1p3/2p1K4 r"},
    {"zugzwangpos",         "zugzwangpos",            "fen 3k5/4PP3/4r4/3P5/9/9/9/9/9/5K3 w - - 0 1"},
    {"detectnm",            "detectnmpos",            "fen 3aka3/9/9/9/1C7/2n6/9/4C4/4K4/9 w - - 0 1"},
    {"knightvssgladvisor",  "knightvssingleadvisor",  "fen 3k5/9/3a5/9/9/9/9/9/9/4K3N w - - 0 1"},
    {"fishformooninsea",    "fishformooninsea",       "fen 3k5/9/9/4C4/3r5/4R4/9/9/9/4K4 w - - 0 1"},
    {"detectrep",           "repdetectpos",           "fen 4k1b2/4a4/4b3n/R5p1p/2p6/6P2/P1PC4P/9/3K5/6rc1 b - - 0 22 "
                                                      "moves g0g1 d1d0 g1g0 d0d1 g0g1 d1d0 g1g0 d0d1 g0g1 d1d0 g1g0 d0d1"},
    {"checksearchpos",      nullptr,                  "fen 2bak4/4a4/4b4/9/4C1R2/9/9/4B4/4A4/4KAB2 b - - 0 1"},
};

// "startpos", blanks, then the word "moves" and whatever follows it.
bool IsStartposWithMoves(const char* argument) {
  constexpr std::size_t NameLength = sizeof "startpos" - 1;
  if (std::strncmp(argument, "startpos", NameLength) != 0) return false;
  const char* rest = argument + NameLength;
  // At least one blank must follow the name: "startposmoves" fails here, and so does a bare
  // "startpos", which the table then answers.
  if (rest == SkipBlanks(rest)) return false;
  rest = SkipBlanks(rest);
  // The word must end after five characters, so "movesx" is no match while "moves" with nothing
  // after it is; rest[5] is read only once those five have matched.
  return std::strncmp(rest, "moves", 5) == 0 && (rest[5] == '\0' || rest[5] == ' ' || rest[5] == '\t');
}

}  // namespace

// "startpos  moves h2e2" becomes StartPositionText, one space and "moves h2e2". Names must match
// to the last character, so a trailing blank sends the argument back as it is.
std::string NamedPositionText(const char* argument) {
  argument = SkipBlanks(argument);
  if (IsStartposWithMoves(argument)) {
    std::string text = StartPositionText;
    text += ' ';
    text += SkipBlanks(argument + std::strlen("startpos"));
    return text;
  }
  for (const NamedPosition& named : NamedPositions)
    if (std::strcmp(argument, named.positionName) == 0) return named.text;
  return argument;
}

// Leading blanks are not skipped here, unlike in NamedPositionText. The result points to static
// text, which the caller must not free.
const char* NamedFen(const char* argument) {
  // The null test has to come first, since strcmp cannot take the nullptr of "startpos" and
  // "checksearchpos".
  for (const NamedPosition& named : NamedPositions)
    if (named.specialFenName != nullptr && std::strcmp(argument, named.specialFenName) == 0) return named.text;
  return "nothatpos";
}
