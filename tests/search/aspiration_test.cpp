// The aspiration window of an iteration: where it opens full, how a fail
// widens only the failing side, and that a full side never fails.

#include "search/aspiration.h"

#include "board/score.h"

#include <gtest/gtest.h>

namespace {

TEST(AspirationWindow, OpensAroundThePreviousScoreOnlyWhereItCan) {
  struct Case {
    const char* name;
    SearchStyle style;
    int depth;
    bool hasPrevious;
    int previous;
    int alpha, beta;
  };
  const Case cases[] = {
      {"strong", SearchStyle::Strong, AspirationDepth, true, 35, 35 - AspirationDelta, 35 + AspirationDelta},
      {"classic", SearchStyle::Classic, 12, true, 35, -MateValue, MateValue},
      {"shallow", SearchStyle::Strong, AspirationDepth - 1, true, 35, -MateValue, MateValue},
      {"no score yet", SearchStyle::Strong, 9, false, 0, -MateValue, MateValue},
      {"mating", SearchStyle::Strong, 9, true, MateThreshold, -MateValue, MateValue},
      {"mated", SearchStyle::Strong, 9, true, -MateThreshold, -MateValue, MateValue},
      {"near mating", SearchStyle::Strong, 9, true, MateThreshold - 5, MateThreshold - 5 - AspirationDelta, MateValue},
      {"near mated", SearchStyle::Strong, 9, true, 5 - MateThreshold, -MateValue, 5 - MateThreshold + AspirationDelta},
  };
  for (const Case& c : cases) {
    const AspirationWindow window = OpenWindow(c.style, c.depth, c.hasPrevious, c.previous);
    EXPECT_EQ(window.alpha, c.alpha) << c.name;
    EXPECT_EQ(window.beta, c.beta) << c.name;
  }
}

TEST(AspirationWindow, AFailWidensTheFailingSideByAGrowingStep) {
  AspirationWindow window = OpenWindow(SearchStyle::Strong, 8, true, 100);
  EXPECT_FALSE(WidenWindow(window, 119));
  EXPECT_FALSE(WidenWindow(window, 81));

  // Below: alpha moves past the bound, beta stays.
  ASSERT_TRUE(WidenWindow(window, 70));
  EXPECT_EQ(window.beta, 120);
  EXPECT_EQ(window.alpha, 70 - 30);
  // The same bound as alpha is a fail too.
  ASSERT_TRUE(WidenWindow(window, 40));
  EXPECT_EQ(window.alpha, 40 - 45);
  // Above: beta moves, alpha stays, the step keeps growing.
  ASSERT_TRUE(WidenWindow(window, 120));
  EXPECT_EQ(window.alpha, -5);
  EXPECT_EQ(window.beta, 120 + 67);
  EXPECT_FALSE(WidenWindow(window, 150));
}

TEST(AspirationWindow, ASideThatReachesTheMatesOpensInFullAndNeverFails) {
  AspirationWindow window = OpenWindow(SearchStyle::Strong, 8, true, 2600);
  ASSERT_TRUE(WidenWindow(window, MateThreshold - 10));
  EXPECT_EQ(window.beta, MateValue);
  EXPECT_FALSE(WidenWindow(window, MateValue - 2));

  window = OpenWindow(SearchStyle::Strong, 8, true, -2600);
  ASSERT_TRUE(WidenWindow(window, -2730));
  EXPECT_EQ(window.alpha, -MateValue);
  EXPECT_FALSE(WidenWindow(window, 1 - MateValue));

  // A full window holds every score, even one at its edge.
  window = OpenWindow(SearchStyle::Classic, 8, true, 0);
  EXPECT_FALSE(WidenWindow(window, -MateValue));
  EXPECT_FALSE(WidenWindow(window, MateValue));
}

}  // namespace
