// The "go" command: the limits of a search from its words, the budget asked
// of the clock, and the search run to its end on this thread.

#include "shell/go.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/output.h"
#include "search/driver.h"
#include "shell/options.h"
#include "timing/budget.h"

namespace {

// The messages of UCCI's argument checks are GBK bytes, as Chinese front
// ends expect them; the UTF-8 text stands beside each.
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

// UCCI's words for a refused "go"; the faults of the words it shares with
// UCI are told in English.
void PrintUcciFault(const GoArguments& go) {
  switch (go.fault) {
    case GoFault::NoDepthValue: WriteLine("%s", NoDepthValue); return;
    case GoFault::DepthOutOfRange: WriteLine(DepthOutOfRange, MaxGoDepth); return;
    case GoFault::NoMovesToGoValue: WriteLine("%s", NoMovesToGoValue); return;
    case GoFault::NegativeMovesToGo: WriteLine("%s", NegativeMovesToGo); return;
    case GoFault::NoTimeValue: WriteLine("%s", NoTimeValue); return;
    case GoFault::NoIncrementValue: WriteLine("%s", NoIncrementValue); return;
    default: WriteLine("%s", GoFaultText(go).c_str()); return;
  }
}

// What every move costs beyond the search, an adapter's delay above all
// (option "Move Overhead", milliseconds).
double MoveOverheadSeconds() { return std::atoi(GetOptionValue("Move Overhead")) * 0.001; }

// The clock of this move: UCCI's own words win over UCI's where both stand.
struct MoveClock {
  bool given;
  double time;
  double increment;
};

MoveClock ClockOfSideToMove(const GoArguments& go, int side) {
  MoveClock clock{go.timeGiven, go.time, go.increment};
  const bool sideClock = !go.timeGiven && go.sideTime[side] >= 0;
  if (sideClock) {
    clock.given = true;
    clock.time = go.sideTime[side];
  }
  if (go.increment < 0) clock.increment = go.sideIncrement[side];
  // A side's clock is always a clock: with neither an increment nor a
  // moves-to-go count it is sudden death.
  if (sideClock && clock.increment < 0 && go.movesToGo < 0) clock.increment = 0;
  return clock;
}

}  // namespace

SearchLimits LimitsFromArguments(const GoArguments& go, int sideToMove) {
  SearchLimits limits{};
  const double overhead = MoveOverheadSeconds();
  const MoveClock clock = ClockOfSideToMove(go, sideToMove);
  // A clock with nothing on it asks for a move now, whatever the depth:
  // a time of 0 or less, or clock words without a time.
  const bool moveTimeGiven = go.moveTime >= 0;
  const bool emptyClock =
      moveTimeGiven ? go.moveTime <= 0 : clock.given ? clock.time <= 0 : go.clockWordsGiven;
  if (emptyClock) {
    SetEmptyClock(limits);
  } else {
    int depth = go.depth;
    if (go.mate > 0) {
      // A mate in N moves lies within 2N - 1 plies; a mate found stops the search.
      const int mateDepth = std::min(2 * go.mate - 1, MaxGoDepth);
      depth = depth >= 0 ? std::min(depth, mateDepth) : mateDepth;
    }
    if (depth >= 0) {
      limits.depthLimited = true;
      limits.depthLimit = depth;
    }
    if (moveTimeGiven)
      SetTimeBudget(limits, go.moveTime, -1, -1, overhead);
    else
      SetTimeBudget(limits, clock.time, go.movesToGo, clock.increment, overhead);
  }
  if (go.nodes >= 0) {
    limits.nodeLimited = true;
    limits.nodeLimit = static_cast<std::uint64_t>(go.nodes);
  }
  limits.searchMoves = go.searchMoves;
  // Without a depth, a time or a node count: think until told to stop.
  const bool limited = limits.depthLimited || limits.timeLimited || limits.nodeLimited;
  limits.mode = go.ponder ? SearchMode::Pondering : limited ? SearchMode::Thinking : SearchMode::Analysing;
  limits.bookFile = GetOptionValue("BookFile");
  return limits;
}

bool ReadGoLimits(const char* argument, Position& pos, SearchLimits& limits) {
  const GoArguments go = ParseGoArguments(argument, Protocol::Ucci, pos);
  for (const std::string& word : go.unknownWords) WriteLine("unknown command:%s", word.c_str());
  if (go.fault != GoFault::None) {
    PrintUcciFault(go);
    // The front end learns at once that no move is coming.
    WriteLine("nobestmove");
    return false;
  }
  limits = LimitsFromArguments(go, pos.sideToMove);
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
  if (!ReadGoLimits(argument, engine.gamePosition, limits)) return;
  PrepareSearch(engine, limits);
  RunGoSearch(engine);
}
