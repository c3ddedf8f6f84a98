// Reading the words of "go": one table of the words the protocols know,
// each in the group of words that the protocols reading it share.

#include "shell/go_arguments.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "movegen/legality.h"
#include "search/limits.h"

namespace {

enum class GoWord {
  Depth, Infinite, MovesToGo, Time, Ponder, Increment, Nodes, OpponentClock, Draw,
  MoveTime, RedTime, BlackTime, RedIncrement, BlackIncrement, Mate, SearchMoves,
};

struct GoWordRow {
  const char* word;
  GoWord id;
  GoWordGroups group;
  const char* unit;  // what its value counts, for the refusal of a value that is not a number
};

// UCCI reads UCI's time words as UCI does, so that a front end that mixes
// the two is never left waiting.
constexpr GoWordRow GoWords[] = {
    // word            id                      group           unit
    {"depth",          GoWord::Depth,          SharedGoWords,  "plies"},
    {"infinite",       GoWord::Infinite,       SharedGoWords,  ""},
    {"movestogo",      GoWord::MovesToGo,      SharedGoWords,  "moves"},
    {"ponder",         GoWord::Ponder,         SharedGoWords,  ""},
    {"nodes",          GoWord::Nodes,          SharedGoWords,  "nodes"},
    {"movetime",       GoWord::MoveTime,       SharedGoWords,  "milliseconds"},
    {"wtime",          GoWord::RedTime,        SharedGoWords,  "milliseconds"},
    {"btime",          GoWord::BlackTime,      SharedGoWords,  "milliseconds"},
    {"winc",           GoWord::RedIncrement,   SharedGoWords,  "milliseconds"},
    {"binc",           GoWord::BlackIncrement, SharedGoWords,  "milliseconds"},
    {"time",           GoWord::Time,           UcciGoWords,    "seconds"},
    {"increment",      GoWord::Increment,      UcciGoWords,    "seconds"},
    {"opptime",        GoWord::OpponentClock,  UcciGoWords,    ""},
    {"oppmovestogo",   GoWord::OpponentClock,  UcciGoWords,    ""},
    {"oppincrement",   GoWord::OpponentClock,  UcciGoWords,    ""},
    {"draw",           GoWord::Draw,           UcciGoWords,    ""},
    {"mate",           GoWord::Mate,           UciGoWords,     "moves"},
    {"searchmoves",    GoWord::SearchMoves,    UciGoWords,     ""},
};

struct Token {
  const char* text;
  std::size_t length;
};

// Tokens are separated by runs of blanks; a tab belongs to its token.
bool NextToken(const char*& cursor, Token& token) {
  while (*cursor == ' ') ++cursor;
  if (*cursor == '\0') return false;
  token.text = cursor;
  while (*cursor != '\0' && *cursor != ' ') ++cursor;
  token.length = static_cast<std::size_t>(cursor - token.text);
  return true;
}

bool TokenIs(const Token& token, const char* word) {
  return token.length == std::strlen(word) && std::strncmp(token.text, word, token.length) == 0;
}

const GoWordRow* FindGoWord(const Token& token, GoWordGroups groups) {
  for (const GoWordRow& row : GoWords)
    if ((row.group & groups) != 0 && TokenIs(token, row.word)) return &row;
  return nullptr;
}

// The token as a whole number: a sign, digits and nothing else (tabs at its
// end aside). A value beyond the range of long long is held to it.
bool TokenNumber(const Token& token, long long& value) {
  const char* digits = token.text + (*token.text == '-' || *token.text == '+');
  const char* end = token.text + token.length;
  while (end > digits && end[-1] == '\t') --end;
  if (digits == end) return false;
  for (const char* c = digits; c < end; ++c)
    if (!std::isdigit(static_cast<unsigned char>(*c))) return false;
  value = std::strtoll(token.text, nullptr, 10);
  return true;
}

// Reads the number that follows the row's word. False, with the fault, when
// there is none (`missing`) or the next word is not a number: a value the
// front end did not mean is never searched on.
bool ReadNumber(const char*& cursor, const GoWordRow& row, GoFault missing, GoArguments& go, long long& value) {
  go.faultWord = row.word;
  Token token;
  if (!NextToken(cursor, token)) {
    go.fault = missing;
    return false;
  }
  go.faultValue.assign(token.text, token.length);
  if (!TokenNumber(token, value)) {
    go.fault = GoFault::NotANumber;
    go.faultUnit = row.unit;
    return false;
  }
  return true;
}

// The same, held to the range of int rather than overflowed.
bool ReadValue(const char*& cursor, const GoWordRow& row, GoFault missing, GoArguments& go, int& value) {
  long long number = 0;
  if (!ReadNumber(cursor, row, missing, go, number)) return false;
  value = static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
  return true;
}

// An increment, a move time or a node count below 0 is refused, rather than
// read as no limit. A clock below 0 is not: a front end whose clock ran past
// its flag while it pondered sends one ("go ponder time -1018" through an
// adapter), and the engine must answer it at once, as on an empty clock.
bool NotNegative(GoArguments& go, long long value) {
  if (value >= 0) return true;
  go.fault = GoFault::NegativeValue;
  return false;
}

// Passes over the next token if it is a number.
void SkipNumber(const char*& cursor) {
  const char* next = cursor;
  Token token;
  if (!NextToken(next, token)) return;
  const char* digits = token.text + (*token.text == '-' || *token.text == '+');
  if (std::isdigit(static_cast<unsigned char>(*digits))) cursor = next;
}

// The moves after "searchmoves", up to the first word that is not a move;
// each must be legal in `pos`.
bool ReadSearchMoves(const char*& cursor, Position& pos, GoArguments& go) {
  for (;;) {
    const char* next = cursor;
    Token token;
    if (!NextToken(next, token) || token.length != 4 || !IsMoveText(token.text)) return true;
    const Move move = TextToMove(token.text);
    if (!IsLegalInPosition(move, pos)) {
      go.fault = GoFault::IllegalSearchMove;
      go.faultWord.assign(token.text, token.length);
      return false;
    }
    if (go.searchMoves.count < MoveListCapacity) go.searchMoves.moves[go.searchMoves.count++] = move;
    cursor = next;
  }
}

// A word of UCI's clock: milliseconds, held as seconds. Only a clock's time
// may be below 0.
bool ReadMilliseconds(const char*& cursor, const GoWordRow& row, bool clockTime, GoArguments& go, double& seconds) {
  int value = 0;
  if (!ReadValue(cursor, row, GoFault::NoMilliseconds, go, value) || !(clockTime || NotNegative(go, value)))
    return false;
  seconds = value * 0.001;
  return true;
}

// One word and its value; false when a fault ends the command.
bool ReadGoWord(const GoWordRow& row, const char*& cursor, Position& pos, GoArguments& go) {
  int value = 0;
  switch (row.id) {
    case GoWord::Depth:
      if (!ReadValue(cursor, row, GoFault::NoDepthValue, go, value)) return false;
      if (value < 0 || value > MaxGoDepth) {
        go.fault = GoFault::DepthOutOfRange;
        return false;
      }
      go.depth = value;
      return true;
    case GoWord::Infinite:
      // Searching until "stop" is what a "go" without limits does anyway.
      return true;
    case GoWord::MovesToGo:
      if (!ReadValue(cursor, row, GoFault::NoMovesToGoValue, go, value)) return false;
      if (value < 0) {
        go.fault = GoFault::NegativeMovesToGo;
        return false;
      }
      go.movesToGo = value;
      go.clockWordsGiven = true;
      return true;
    case GoWord::Time:
      if (!ReadValue(cursor, row, GoFault::NoTimeValue, go, value)) return false;
      go.time = value;
      go.timeGiven = true;
      return true;
    case GoWord::Ponder:
      go.ponder = true;
      return true;
    case GoWord::Increment:
      if (!ReadValue(cursor, row, GoFault::NoIncrementValue, go, value) || !NotNegative(go, value)) return false;
      go.increment = value;
      go.clockWordsGiven = true;
      return true;
    case GoWord::Nodes:
      return ReadNumber(cursor, row, GoFault::NoNodesValue, go, go.nodes) && NotNegative(go, go.nodes);
    case GoWord::OpponentClock:
      // The opponent's clock is read and left unused.
      SkipNumber(cursor);
      return true;
    case GoWord::Draw:
      // The opponent offers a draw: the engine plays on.
      return true;
    case GoWord::MoveTime:
      return ReadMilliseconds(cursor, row, false, go, go.moveTime);
    case GoWord::RedTime:
    case GoWord::BlackTime:
    case GoWord::RedIncrement:
    case GoWord::BlackIncrement: {
      const bool red = row.id == GoWord::RedTime || row.id == GoWord::RedIncrement;
      const bool time = row.id == GoWord::RedTime || row.id == GoWord::BlackTime;
      double* clock = time ? go.sideTime : go.sideIncrement;
      go.clockWordsGiven = true;
      return ReadMilliseconds(cursor, row, time, go, clock[red ? Red : Black]);
    }
    case GoWord::Mate:
      if (!ReadValue(cursor, row, GoFault::NoMateValue, go, value)) return false;
      if (value < 1) {
        go.fault = GoFault::MateOutOfRange;
        return false;
      }
      go.mate = value;
      return true;
    case GoWord::SearchMoves:
      return ReadSearchMoves(cursor, pos, go);
  }
  return true;
}

}  // namespace

GoArguments ParseGoArguments(const char* argument, GoWordGroups groups, Position& pos) {
  GoArguments go;
  const char* cursor = argument;
  Token token;
  while (NextToken(cursor, token)) {
    if (const GoWordRow* row = FindGoWord(token, groups)) {
      if (!ReadGoWord(*row, cursor, pos, go)) break;
    } else {
      go.unknownWords.emplace_back(token.text, token.length);
    }
  }
  return go;
}

std::string GoFaultText(const GoArguments& go) {
  switch (go.fault) {
    case GoFault::None: return "";
    case GoFault::NoDepthValue: return "go depth needs a number of plies";
    case GoFault::DepthOutOfRange: return "go depth takes a number of plies from 0 to " + std::to_string(MaxGoDepth);
    case GoFault::NoMovesToGoValue: return "go movestogo needs a number of moves";
    case GoFault::NegativeMovesToGo: return "go movestogo cannot be below 0";
    case GoFault::NoTimeValue: return "go time needs a number of seconds";
    case GoFault::NoIncrementValue: return "go increment needs a number of seconds";
    case GoFault::NoNodesValue: return "go nodes needs a number of nodes";
    case GoFault::NoMilliseconds: return "go " + go.faultWord + " needs a number of milliseconds";
    case GoFault::NoMateValue: return "go mate needs a number of moves";
    case GoFault::MateOutOfRange: return "go mate takes a number of moves from 1 on";
    case GoFault::IllegalSearchMove: return "go searchmoves: " + go.faultWord + " is not a legal move in this position";
    case GoFault::NotANumber:
      return "go " + go.faultWord + " needs a number of " + go.faultUnit + ", not \"" + go.faultValue + "\"";
    case GoFault::NegativeValue: return "go " + go.faultWord + " cannot be below 0";
  }
  return "";
}
