// The "go" command: reads the limits of a search, asks for the time budget
// and runs the search to its end on this thread.

#include "shell/go.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/output.h"
#include "search/driver.h"
#include "search/limits.h"
#include "shell/options.h"
#include "timing/clock.h"

namespace {

// The messages of the argument checks are GBK bytes, as Chinese front ends
// expect them; the UTF-8 text stands beside each.
// "go depth命令后面无深度参数"
constexpr const char* NoDepthValue = "go depth\xc3\xfc\xc1\xee\xba\xf3\xc3\xe6\xce\xde\xc9\xee\xb6\xc8\xb2\xce\xca\xfd";
// "搜索深度不能小于0或者大于%d"
constexpr const char* DepthOutOfRange =
    "\xcb\xd1\xcb\xf7\xc9\xee\xb6\xc8\xb2\xbb\xc4\xdc\xd0\xa1\xd3\xda" "0\xbb\xf2\xd5\xdf\xb4\xf3\xd3\xda%d";
// "go movestogo命令后面无深度参数"
constexpr const char* NoMovesToGoValue =
    "go movestogo\xc3\xfc\xc1\xee\xba\xf3\xc3\xe6\xce\xde\xc9\xee\xb6\xc8\xb2\xce\xca\xfd";
// "movestogo不能小于0"
constexpr const char* NegativeMovesToGo = "movestogo\xb2\xbb\xc4\xdc\xd0\xa1\xd3\xda" "0";
// "go time命令后面无深度参数"
constexpr const char* NoTimeValue = "go time\xc3\xfc\xc1\xee\xba\xf3\xc3\xe6\xce\xde\xc9\xee\xb6\xc8\xb2\xce\xca\xfd";
// "go increment命令后面无时间参数"
constexpr const char* NoIncrementValue =
    "go increment\xc3\xfc\xc1\xee\xba\xf3\xc3\xe6\xce\xde\xca\xb1\xbc\xe4\xb2\xce\xca\xfd";

// No value after "go nodes".
constexpr const char* NoNodesValue = "go nodes needs a number of nodes";

// The arguments of one "go", with their defaults.
struct GoArguments {
  int depth = -1;
  int movesToGo = -1;
  double time = -1.0;       // whole seconds
  double increment = -1.0;  // whole seconds
  long long nodes = -1;
  bool timeGiven = false;
  bool clockWordsGiven = false;  // "movestogo" or "increment"
  bool ponder = false;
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

// The leading number of the token; a token that is not a number reads as 0,
// and values beyond the range of int are clamped rather than overflowed.
int TokenValue(const Token& token) {
  long value = std::strtol(token.text, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// Reads the value that follows a keyword; prints `missing` when there is none.
bool ReadValue(const char*& cursor, const char* missing, int& value) {
  Token token;
  if (!NextToken(cursor, token)) {
    WriteLine("%s", missing);
    return false;
  }
  value = TokenValue(token);
  return true;
}

// The clock words of the opponent's side are read and left unused.
bool IsOpponentClockWord(const Token& token) {
  return TokenIs(token, "opptime") || TokenIs(token, "oppmovestogo") || TokenIs(token, "oppincrement");
}

// Passes over the next token if it is a number.
void SkipNumber(const char*& cursor) {
  const char* next = cursor;
  Token token;
  if (!NextToken(next, token)) return;
  const char* digits = token.text + (*token.text == '-' || *token.text == '+');
  if (std::isdigit(static_cast<unsigned char>(*digits))) cursor = next;
}

// False when a message ended the command.
bool ParseGoArguments(const char* argument, GoArguments& go) {
  const char* cursor = argument;
  Token token;
  while (NextToken(cursor, token)) {
    int value = 0;
    if (TokenIs(token, "depth")) {
      if (!ReadValue(cursor, NoDepthValue, value)) return false;
      if (value < 0 || value > MaxGoDepth) {
        WriteLine(DepthOutOfRange, MaxGoDepth);
        return false;
      }
      go.depth = value;
    } else if (TokenIs(token, "infinite")) {
      // Searching until "stop" is what a "go" without limits does anyway.
    } else if (TokenIs(token, "movestogo")) {
      if (!ReadValue(cursor, NoMovesToGoValue, value)) return false;
      if (value < 0) {
        WriteLine("%s", NegativeMovesToGo);
        return false;
      }
      go.movesToGo = value;
      go.clockWordsGiven = true;
    } else if (TokenIs(token, "time")) {
      if (!ReadValue(cursor, NoTimeValue, value)) return false;
      go.time = value;
      go.timeGiven = true;
    } else if (TokenIs(token, "ponder")) {
      go.ponder = true;
    } else if (TokenIs(token, "increment")) {
      if (!ReadValue(cursor, NoIncrementValue, value)) return false;
      go.increment = value;
      go.clockWordsGiven = true;
    } else if (TokenIs(token, "nodes")) {
      Token number;
      if (!NextToken(cursor, number)) {
        WriteLine("%s", NoNodesValue);
        return false;
      }
      go.nodes = std::max(std::strtoll(number.text, nullptr, 10), 0LL);
    } else if (IsOpponentClockWord(token)) {
      SkipNumber(cursor);
    } else if (TokenIs(token, "draw")) {
      // The opponent offers a draw: the engine plays on.
    } else {
      WriteLine("unknown command:%.*s", static_cast<int>(token.length), token.text);
    }
  }
  return true;
}

// What every move costs beyond the search, an adapter's delay above all
// (option "Move Overhead", milliseconds).
double MoveOverheadSeconds() { return std::atoi(GetOptionValue("Move Overhead")) * 0.001; }

}  // namespace

bool ReadGoLimits(const char* argument, SearchLimits& limits) {
  GoArguments go;
  if (!ParseGoArguments(argument, go)) {
    // The front end learns at once that no move is coming.
    WriteLine("nobestmove");
    return false;
  }

  limits = SearchLimits{};
  // A clock with nothing on it asks for a move now, whatever the depth:
  // a time of 0 or less, or clock words without a time.
  const bool emptyClock = go.timeGiven ? go.time <= 0 : go.clockWordsGiven;
  if (emptyClock) {
    SetEmptyClock(limits);
  } else {
    if (go.depth >= 0) {
      limits.depthLimited = true;
      limits.depthLimit = go.depth;
    }
    SetTimeBudget(limits, go.time, go.movesToGo, go.increment, MoveOverheadSeconds());
  }
  if (go.nodes >= 0) {
    limits.nodeLimited = true;
    limits.nodeLimit = static_cast<std::uint64_t>(go.nodes);
  }
  // Without a depth, a time or a node count: think until told to stop.
  const bool limited = limits.depthLimited || limits.timeLimited || limits.nodeLimited;
  limits.mode = go.ponder ? SearchMode::Pondering : limited ? SearchMode::Thinking : SearchMode::Analysing;
  limits.bookFile = GetOptionValue("BookFile");
  return true;
}

void RunGoSearch(Engine& engine) {
  RunSearch(engine);
  ApplyDeferredOptions(engine);
}

void Go(Engine& engine, const char* argument) {
  // No answer is ever computed for a position the front end did not send.
  if (!engine.positionRefusal.empty()) {
    WriteLine("%s", engine.positionRefusal.c_str());
    WriteLine("nobestmove");
    return;
  }
  SearchLimits limits;
  if (!ReadGoLimits(argument, limits)) return;
  PrepareSearch(engine, limits);
  RunGoSearch(engine);
}
