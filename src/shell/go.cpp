// The "go" command: the limits of a search from its words, the budget asked
// of the clock, and the search run to its end on this thread; or the
// protocol's refusal.

#include "shell/go.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/output.h"
#include "search/driver.h"
#include "shell/notice.h"
#include "shell/protocol.h"
#include "shell/shell_engine.h"
#include "shell/text.h"
#include "timing/budget.h"

namespace {

// What every move costs beyond the search, an adapter's delay above all.
double MoveOverheadSeconds(const EngineOptions& options) { return options.moveOverheadMilliseconds * 0.001; }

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

SearchLimits LimitsFromArguments(const GoArguments& go, int sideToMove, const EngineOptions& options) {
  SearchLimits limits{};
  const double overhead = MoveOverheadSeconds(options);
  const MoveClock clock = ClockOfSideToMove(go, sideToMove);
  // A clock with nothing on it asks for a move now, whatever the depth:
  // a time of 0 (a negative one is refused), or clock words without a time.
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
      SetTimeBudget(limits, clock.time, go.movesToGo, clock.increment, overhead,
                    static_cast<SearchStyle>(options.style) == SearchStyle::Strong ? StrongSearchShareKept : 0.0);
  }
  if (go.nodes >= 0) {
    limits.nodeLimited = true;
    limits.nodeLimit = static_cast<std::uint64_t>(go.nodes);
  }
  limits.searchMoves = go.searchMoves;
  // Without a depth, a time or a node count: think until told to stop.
  const bool limited = limits.depthLimited || limits.timeLimited || limits.nodeLimited;
  limits.mode = go.ponder ? SearchMode::Pondering : limited ? SearchMode::Thinking : SearchMode::Analysing;
  limits.bookFile = options.bookFile;
  limits.style = static_cast<SearchStyle>(options.style);
  return limits;
}

namespace {

void RefuseGo(const Protocol& protocol, const std::string& reason) {
  WriteNotice(protocol, "%s", reason.c_str());
  // The front end learns at once that no move is coming.
  WriteLine("%s", protocol.noMove);
}

}  // namespace

void Go(ShellEngine& engine, const char* argument) {
  const Protocol& protocol = *engine.protocol;
  // No answer is ever computed for a position the front end did not send.
  if (!engine.positionRefusal.empty()) {
    RefuseGo(protocol, protocol.refusedPosition + engine.positionRefusal);
    return;
  }
  std::string words(argument);
  LowerCase(words.data());
  const GoArguments go = ParseGoArguments(words.c_str(), protocol.goWords, engine.gamePosition);
  for (const std::string& word : go.unknownWords)
    WriteNotice(protocol, "%s%s%s", protocol.skippedGoWord.before, word.c_str(), protocol.skippedGoWord.after);
  if (go.fault != GoFault::None) {
    RefuseGo(protocol, protocol.goFaultText(go));
    return;
  }
  PrepareSearch(engine, LimitsFromArguments(go, engine.gamePosition.sideToMove, engine.options));
  RunSearch(engine);
  ApplyDeferredOptions(engine);
}
