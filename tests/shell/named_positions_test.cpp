// "getspecialfen" names, which differ in part from the "position" names.

#include <gtest/gtest.h>

#include "shell/named_positions.h"

namespace {

TEST(NamedFen, KnowsTheSpecialNamesOnly) {
  EXPECT_STREQ(NamedFen("opengamepos"), OpeningGameText);
  EXPECT_STREQ(NamedFen("midgamepos"), MiddleGameText);
  EXPECT_STREQ(NamedFen("detectnmpos"), "fen 3aka3/9/9/9/1C7/2n6/9/4C4/4K4/9 w - - 0 1");
  EXPECT_STREQ(NamedFen("knightvssingleadvisor"), "fen 3k5/9/3a5/9/9/9/9/9/9/4K3N w - - 0 1");
  EXPECT_STREQ(NamedFen("repdetectpos"),
               "fen 4k1b2/4a4/4b3n/R5p1p/2p6/6P2/P1PC4P/9/3K5/6rc1 b - - 0 22 moves g0g1 d1d0 g1g0 d0d1 g0g1 d1d0 "
               "g1g0 d0d1 g0g1 d1d0 g1g0 d0d1");
  // Names that only "position" knows, and other text.
  for (const char* other : {"detectnm", "detectrep", "knightvssgladvisor", "startpos", "checksearchpos", "",
                            "midgamepos ", "MIDGAMEPOS"})
    EXPECT_STREQ(NamedFen(other), "nothatpos") << other;
}

}  // namespace
