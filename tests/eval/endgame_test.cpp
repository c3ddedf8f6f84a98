#include "eval/endgame.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "eval/evaluate.h"
#include "position_checks.h"

namespace {

// Red's sum 0 and black's 37: every rule for red sees D = -37, for black 37,
// so WIN reads 963 (+ CP) and DRAWISH -37 >> 3 = -5, not the -4 of a division.
constexpr int Sums[3] = {0, 0, 37};

struct RuleCase {
  const char* rule;
  const char* fen;
  int expected;       // for the side to move
  bool setsRootFlag;
  bool clearsNullMove;
};

class RecognizerRules : public testing::TestWithParam<RuleCase> {};

TEST_P(RecognizerRules, FirstApplicableRuleDecides) {
  const RuleCase& c = GetParam();
  Position pos;
  ASSERT_TRUE(LoadFen(pos, c.fen));
  MaterialEvaluation state;
  EXPECT_EQ(RecognizeEndgame(pos, Sums, state, true), c.expected) << "rule " << c.rule;
  EXPECT_EQ(state.endgameRecognizedAtRoot, c.setsRootFlag) << "rule " << c.rule;
  EXPECT_EQ(state.nullMoveAllowed, !c.clearsNullMove) << "rule " << c.rule;
}

// One position per rule, built so that the rule is the first to apply. The
// red Cannon on e2 is worth 4 in the palace table, on d2 or f2 3, on d1 5.
constexpr RuleCase Rules[] = {
    // rule   fen                                                   expected  root   null
    {"1.1",   "4k4/9/9/9/4P4/9/9/9/9/4K4 w",                        963,      false, false},
    {"1.2",   "3ak4/2P6/9/9/4P4/9/9/9/9/4K4 w",                     963,      false, false},
    {"1.3",   "4k4/9/9/p8/2P1P4/9/9/9/9/3AK4 w",                    963,      true,  false},
    {"1.4",   "4k1b2/6P2/2P6/9/9/9/9/9/4A4/3K5 w",                  963,      false, false},
    {"1.5",   "c3k4/6P2/2P6/9/9/9/9/9/9/3K5 w",                     963,      false, false},
    {"1.6",   "2bakab2/9/9/9/2P1P1P2/9/9/9/9/4K4 w",                963,      true,  false},
    {"2.1",   "4k4/4a4/9/9/9/9/9/9/9/3K1N3 w",                      963,      false, false},
    {"2.2",   "2b1k1b2/9/9/9/9/9/9/9/9/3K1N3 w",                    -5,       false, false},
    {"2.3",   "4k1b2/9/9/9/2P6/9/9/9/9/3K1N3 w",                    963,      false, false},
    {"2.4",   "n3k4/9/2P6/9/9/9/9/9/9/3K1N3 w",                     963,      false, false},
    {"2.5",   "c3k4/9/9/9/2P6/9/9/9/9/3K1N3 w",                     963,      false, false},
    {"2.6",   "2b1k1b2/9/9/9/9/9/9/9/9/1N1K1N3 w",                  963,      false, false},
    {"2.7",   "n3k4/9/9/9/9/9/9/9/9/1N1K1N3 w",                     963,      false, false},
    {"3.1",   "4ka3/9/9/9/9/9/9/4C4/4A4/3K5 w",                     967,      false, true},
    {"3.2",   "3k5/9/9/p8/9/9/9/4C4/9/3AKA3 w",                     967,      false, true},
    {"3.3",   "c3k4/9/9/9/9/9/9/4C4/9/3K5 w",                       -5,       false, true},
    {"3.4",   "2b1k1b2/2P6/9/9/9/9/9/4C4/4A4/3K5 w",                967,      false, true},
    {"3.5",   "4k1b2/9/9/9/2P6/9/9/4C4/9/3K5 w",                    967,      false, true},
    {"3.6",   "4ka3/9/9/9/9/9/9/4C4/3C5/3K5 w",                     972,      false, true},
    {"3.7 N", "n3k4/9/9/9/9/9/9/3C1C3/4A4/3K2B2 w",                 969,      false, true},
    {"3.7 C", "c3k4/9/9/9/9/9/9/3C1C3/4A4/3K2B2 w",                 969,      false, true},
    {"3.8",   "2b1k1b2/9/9/9/9/9/9/3C1C3/9/2BK2B2 w",               969,      false, true},
    {"4.1",   "4k1b2/9/9/9/9/9/9/4C4/9/3K1N3 w",                    967,      false, true},
    {"4.2",   "4k4/9/9/p8/9/9/9/4C4/9/3K1NB2 w",                    967,      false, true},
    {"4.3",   "n2k5/9/9/9/9/9/9/4C4/9/3AKAN2 w",                    967,      false, true},
    {"4.4",   "n3k4/9/9/9/9/9/9/4C4/4A4/3K1NB2 w",                  967,      false, true},
    {"4.5",   "n2k2b2/4a4/9/9/9/9/9/4C4/9/1NBAKAB2 w",              967,      false, true},
    {"4.6",   "c3k4/9/9/9/9/9/9/4C4/4A4/3K1NB2 w",                  967,      false, true},
    {"4.7",   "c3k1b2/9/9/9/9/9/9/4C4/4A4/2BK1NB2 w",               967,      false, true},
    {"5.1",   "4ka3/9/9/9/9/9/9/9/9/R2K5 w",                        963,      false, false},
    {"5.2",   "2bakab2/9/9/9/9/9/9/9/9/R2K5 w",                     -5,       false, true},
    {"5.3",   "c3k4/9/9/9/9/9/9/9/9/R2K1N3 w",                      963,      false, false},
    {"5.4",   "r3k4/9/9/9/9/9/9/9/9/R2K1N3 w",                      963,      false, false},
    {"5.5",   "r3k4/9/9/9/9/9/9/4C4/4A4/R2K5 w",                    967,      false, true},
    // Rook, Cannon and Knight: CP joins D in group 4 and again before 5.5.
    {"5.5 RCN", "r2aka3/9/9/9/9/9/9/4C4/4A4/R2K1N3 w",              971,      false, true},
    // Three red attackers do not matter while black has two or fewer.
    {"5.1 RRC", "3ak4/9/9/9/9/9/9/9/9/RR1K1C3 w",                   963,      false, true},
    // Black's verdicts, seen from either side.
    {"1.1 b", "4k4/9/9/9/9/4p4/9/9/9/3K5 b",                        1037,     false, false},
    {"1.1 w", "4k4/9/9/9/9/4p4/9/9/9/3K5 w",                        -1037,    false, false},
    // Red first: black's own 3.3 verdict would be (37 - 4) >> 3 = 4.
    {"3.3 b", "c3k4/9/9/9/9/9/9/4C4/9/3K5 b",                       5,        false, true},
    // No rule: a Pawn on the last rank is not live; a lone Cannon against a
    // Rook still clears nullMoveAllowed; three attackers each end at once.
    {"none P", "P3k4/9/9/9/9/9/9/9/9/3K5 w",                        NoVerdict, false, false},
    {"none C", "r3k4/9/9/9/9/9/9/4C4/9/3K5 w",                      NoVerdict, false, true},
    {"none 3", "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w", NoVerdict, false, false},
};

std::string RuleName(const testing::TestParamInfo<RuleCase>& info) {
  std::string name = "Rule";
  for (const char* c = info.param.rule; *c != '\0'; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(EvalTest, RecognizerRules, testing::ValuesIn(Rules), RuleName);

TEST(EvalTest, DrawishShiftRoundsTowardMinusInfinity) {
  Position pos;
  ASSERT_TRUE(LoadFen(pos, "2bakab2/9/9/9/9/9/9/9/9/R2K5 w"));  // rule 5.2
  MaterialEvaluation state;
  const int redAhead[3] = {0, 100, 0};
  const int redBehind[3] = {0, 0, 5};
  EXPECT_EQ(RecognizeEndgame(pos, redAhead, state, true), 12);
  EXPECT_EQ(RecognizeEndgame(pos, redBehind, state, true), -1);
  EXPECT_FALSE(state.nullMoveAllowed);
}

TEST(EvalTest, CannonPalaceBonusMirrorsForBlackAndSkipsAbsentCannons) {
  Position pos;
  // Red Cannons on e0 and d1, black Cannons on e9 and f8: 7 + 5 each.
  ASSERT_TRUE(LoadFen(pos, "3kc4/5c3/9/9/9/9/9/9/3C5/4CK3 w"));
  EXPECT_EQ(CannonPalaceBonus(pos, Red), 12);
  EXPECT_EQ(CannonPalaceBonus(pos, Black), 12);
  // One red Cannon outside the palace, no black Cannon.
  ASSERT_TRUE(LoadFen(pos, "3k5/9/9/9/9/9/9/9/4C4/4K4 w"));
  EXPECT_EQ(CannonPalaceBonus(pos, Red), 6);
  ASSERT_TRUE(LoadFen(pos, "3k5/9/9/9/9/4C4/9/9/9/4K4 w"));
  EXPECT_EQ(CannonPalaceBonus(pos, Red), 0);
  EXPECT_EQ(CannonPalaceBonus(pos, Black), 0);
}

}  // namespace
