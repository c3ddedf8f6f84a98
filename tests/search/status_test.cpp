// Where a search stands: what each mode holds, and what "ponderhit", a
// mate and "stop" release. The mode is the limits'; the status records
// what happened since.

#include "search/status.h"

#include "search/manager.h"

#include <gtest/gtest.h>

namespace {

struct ModeCase {
  const char* name;
  SearchMode mode;
  bool held;               // stops and answer held from the start
  bool heldAfterPonderHit;  // the answer still waits after "ponderhit"
};

const ModeCase ModeCases[] = {
    {"Thinking", SearchMode::Thinking, false, false},
    {"Pondering", SearchMode::Pondering, true, false},
    {"Analysing", SearchMode::Analysing, true, true},
};

class StatusModes : public testing::TestWithParam<ModeCase> {};

TEST_P(StatusModes, PonderHitReleasesTheStopsAndAPonderingAnswer) {
  const ModeCase& c = GetParam();
  SearchManager manager;
  SearchStatus& status = manager.status;
  manager.limits.mode = c.mode;
  BeginSearch(status, c.mode);
  EXPECT_TRUE(IsSearching(status));
  EXPECT_EQ(status.stopsHeld, c.held);
  EXPECT_EQ(IsAnswerHeld(manager), c.held);

  // A decided stop ends the search only once it is not held.
  OnStopDecided(status);
  EXPECT_EQ(MustStop(status), !c.held);
  OnPonderHit(status);
  EXPECT_TRUE(MustStop(status));
  EXPECT_EQ(IsAnswerHeld(manager), c.heldAfterPonderHit);
  // The mode stays what "go" asked: the rules that a pondering search
  // leaves off stay off.
  EXPECT_EQ(manager.limits.mode, c.mode);
}

TEST_P(StatusModes, MateReleasesTheStopsButNotTheAnswer) {
  const ModeCase& c = GetParam();
  SearchManager manager;
  SearchStatus& status = manager.status;
  manager.limits.mode = c.mode;
  BeginSearch(status, c.mode);
  ReleaseStops(status);
  OnStopDecided(status);
  EXPECT_TRUE(MustStop(status));
  EXPECT_EQ(IsAnswerHeld(manager), c.held);
}

TEST_P(StatusModes, StopEndsEveryModeAndANewSearchForgetsIt) {
  const ModeCase& c = GetParam();
  SearchStatus status;
  BeginSearch(status, c.mode);
  OnStop(status);
  EXPECT_TRUE(MustStop(status));
  EndSearch(status);
  EXPECT_FALSE(IsSearching(status));
  BeginSearch(status, c.mode);
  EXPECT_FALSE(MustStop(status));
}

INSTANTIATE_TEST_SUITE_P(SearchStatus, StatusModes, testing::ValuesIn(ModeCases),
                         [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST(SearchStatus, PonderHitOutsideASearchChangesNothing) {
  SearchStatus status;
  status.stopsHeld = true;
  OnPonderHit(status);
  EXPECT_TRUE(status.stopsHeld);
  EXPECT_FALSE(status.ponderHit);
}

TEST(SearchStatus, ANewBestMoveCancelsADecidedStopAndAnEasyMove) {
  SearchManager manager;
  BeginSearch(manager.status, SearchMode::Thinking);
  OnStopDecided(manager.status);
  manager.time.easyMove = true;
  OnNewBestMove(manager);
  EXPECT_FALSE(manager.status.stopDecided);
  EXPECT_FALSE(manager.time.easyMove);
}

}  // namespace
