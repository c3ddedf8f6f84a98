// Where a search stands: what each mode holds, and what "ponderhit", a
// mate and "stop" release.

#include "search/status.h"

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
  SearchStatus status;
  BeginSearch(status, c.mode);
  EXPECT_TRUE(IsSearching(status));
  EXPECT_EQ(status.stopsHeld, c.held);
  EXPECT_EQ(IsAnswerHeld(status), c.held);

  // A decided stop ends the search only once it is not held.
  OnStopDecided(status);
  EXPECT_EQ(MustStop(status), !c.held);
  OnPonderHit(status);
  EXPECT_TRUE(MustStop(status));
  EXPECT_EQ(IsAnswerHeld(status), c.heldAfterPonderHit);
}

TEST_P(StatusModes, MateReleasesTheStopsButNotTheAnswer) {
  const ModeCase& c = GetParam();
  SearchStatus status;
  BeginSearch(status, c.mode);
  ReleaseStops(status);
  OnStopDecided(status);
  EXPECT_TRUE(MustStop(status));
  EXPECT_EQ(IsAnswerHeld(status), c.held);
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
  status.mode = SearchMode::Pondering;
  status.stopsHeld = true;
  OnPonderHit(status);
  EXPECT_TRUE(status.stopsHeld);
  EXPECT_EQ(status.mode, SearchMode::Pondering);
}

TEST(SearchStatus, ANewBestMoveOrAFallingScoreCancelsADecidedStopAndAnEasyMove) {
  SearchStatus status;
  BeginSearch(status, SearchMode::Thinking);
  for (const bool byScore : {false, true}) {
    OnStopDecided(status);
    OnEasyMove(status, true);
    if (byScore)
      OnScoreDropped(status, true);
    else
      OnNewBestMove(status);
    EXPECT_FALSE(status.stopDecided) << byScore;
    EXPECT_FALSE(status.easyMove) << byScore;
  }
  // A score that holds clears the drop and leaves the rest alone.
  OnStopDecided(status);
  OnScoreDropped(status, false);
  EXPECT_FALSE(status.scoreDropped);
  EXPECT_TRUE(status.stopDecided);
}

}  // namespace
