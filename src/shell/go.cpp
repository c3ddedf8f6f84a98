// The "go" command: reads the limits of a search, asks for the time budget
// and runs the search to its end on this thread.

#include "shell/go.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "search/driver.h"
#include "search/limits.h"
#include "shell/output.h"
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

constexpr int MaxGoDepth = 64;

// The arguments of one "go", with their defaults.
struct GoArguments {
  int depth = -1;
  int movesToGo = -1;
  double time = -1.0;       // whole seconds
  double increment = -1.0;  // whole seconds
  bool ponder = false;
  bool infinite = true;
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
      go.infinite = true;
    } else if (TokenIs(token, "movestogo")) {
      if (!ReadValue(cursor, NoMovesToGoValue, value)) return false;
      if (value < 0) {
        WriteLine("%s", NegativeMovesToGo);
        return false;
      }
      go.movesToGo = value;
    } else if (TokenIs(token, "time")) {
      if (!ReadValue(cursor, NoTimeValue, value)) return false;
      go.time = value;
    } else if (TokenIs(token, "ponder")) {
      go.ponder = true;
    } else if (TokenIs(token, "increment")) {
      if (!ReadValue(cursor, NoIncrementValue, value)) return false;
      go.increment = value;
    } else {
      WriteLine("unknown command:%.*s", static_cast<int>(token.length), token.text);
    }
  }
  return true;
}

}  // namespace

void ResetSearchState() {
  searchLimits.depthLimited = false;
  searchLimits.depthLimit = 0;
  searchLimits.timeLimited = false;
  searchLimits.clockMode = false;
  searchLimits.waitMode = false;
  stopRequested = false;

  SearchState& state = searchState;
  state.iterationsStarted = false;
  state.nodeCountdown = SearchPollInterval;
  state.pollInterval = SearchPollInterval;
  state.lastProgressTime = 0.0;
  state.bestMove = NoMove;
  state.bestScore = 0;
  state.principalVariation[0] = NoMove;
  state.currentMove = NoMove;
  state.currentMoveIndex = 0;
  state.previousScore = 0;
  state.stopDecided = false;
  state.easyMove = false;
  state.seldepth = 0;
  state.nodes = 0;
  state.elapsed = 0.0;
  state.nps = 0.0;
  state.cpuLoad = 0.0;
}

void Go(const char* argument) {
  GoArguments go;
  if (!ParseGoArguments(argument, go)) return;

  ResetSearchState();
  if (go.depth >= 0) {
    searchLimits.depthLimited = true;
    searchLimits.depthLimit = go.depth;
    go.infinite = false;
  }
  SetTimeBudget(go.time, go.movesToGo, go.increment);
  // Neither a positive time nor a depth: think until told to stop.
  searchLimits.waitMode = go.ponder || (go.time <= 0 && go.infinite);
  searchLimits.goPonder = go.ponder;

  searchLimits.searching = true;
  StartSearch();
  searchLimits.searching = false;
}
