#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "board/attacks.h"
#include "movegen/generate.h"
#include "movegen/legality.h"
#include "search/ordering.h"
#include "search_fixture.h"

namespace {

// Red to move: the Rook on a4 can take an undefended Knight on e4 (a good
// capture) or a Pawn on a6 that the Rook on a9 defends (a losing one), and
// has eight quiet moves; the King has two.
const char* const TwoCaptures = "r4k3/9/9/p8/9/R3n4/9/9/9/3K5 w";
// Red to move, no captures: the King may not step to d1, which the Knight
// on c3 covers.
const char* const KnightCoversD1 = "5k3/9/9/9/9/R8/2n6/9/9/3K5 w";
// Red in check from the Rook on a0: take it with the Knight, interpose with
// the Rook or the Knight, or step the King to d1.
const char* const RookChecks = "5k3/9/9/9/2R6/9/9/1N7/9/r2K5 w";

struct Handout {
  Move move;
  int stage;
  bool reducible;
};

std::vector<Handout> Drain(const OrderingTables& tables, Position& pos, int ply, Move hashMove) {
  CheckInfo checks;
  FindCheckers(checks, pos);
  MovePicker picker;
  InitMovePicker(picker, tables, pos, checks, ply, hashMove);
  std::vector<Handout> handouts;
  for (Move move = NextMove(picker); move != NoMove; move = NextMove(picker))
    handouts.push_back({move, picker.stage, RarelyCutsOff(picker, move)});
  return handouts;
}

class OrderingTest : public SearchTest {};

TEST_F(OrderingTest, PickerHandsOutStagesInOrder) {
  Load(TwoCaptures);
  const int ply = 2;
  worker.ordering.killers[ply] = {M("a4c4"), M("d0d1")};
  worker.ordering.history[M("a4d4")] = 50;
  worker.ordering.history[M("a4a0")] = 20;

  const std::vector<Handout> handouts = Drain(worker.ordering, pos, ply, M("a4e4"));

  // The hash move first, then again as a good capture, the killers, and the
  // quiet moves by history.
  const std::vector<std::pair<const char*, int>> head = {
      {"a4e4", GenerateCapturesStage}, {"a4e4", GoodCapturesStage}, {"a4c4", SecondKillerStage},
      {"d0d1", GenerateQuietsStage},   {"a4d4", QuietMovesStage},   {"a4a0", QuietMovesStage},
  };
  ASSERT_EQ(handouts.size(), head.size() + 8 + 1);
  for (size_t i = 0; i < head.size(); ++i) {
    EXPECT_EQ(handouts[i].move, M(head[i].first)) << i;
    EXPECT_EQ(handouts[i].stage, head[i].second) << i;
  }
  // The rest of the quiet moves, killers included once more, then the losing
  // capture last.
  std::vector<Move> rest;
  for (size_t i = head.size(); i + 1 < handouts.size(); ++i) {
    EXPECT_EQ(handouts[i].stage, QuietMovesStage);
    rest.push_back(handouts[i].move);
  }
  std::vector<Move> expected = {M("a4a5"), M("a4a3"), M("a4a2"), M("a4a1"),
                                M("a4b4"), M("a4c4"), M("d0d1"), M("d0e0")};
  std::sort(rest.begin(), rest.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(rest, expected);
  EXPECT_EQ(handouts.back().move, M("a4a6"));
  EXPECT_EQ(handouts.back().stage, QuietMovesStage);
}

TEST_F(OrderingTest, KillerStagesSkipWhatCannotOrNeedNotBePlayed) {
  struct Case {
    const char* killer;
    Move hashMove;
    bool handedOutAsKiller;
  } const cases[] = {
      {"a4a9", NoMove, true},      // possible and legal
      {"a4a9", M("a4a9"), false},  // already tried as the hash move
      {"c3c5", NoMove, false},     // the opponent's Knight stands on its from-square
      {"b4b5", NoMove, false},     // nothing stands on its from-square
      {"d0d1", NoMove, false},     // would step the King into the Knight's attack
  };
  Load(KnightCoversD1);
  for (const Case& c : cases) {
    ClearOrderingTables(worker.ordering);
    worker.ordering.killers[3] = {M(c.killer), NoMove};
    const std::vector<Handout> handouts = Drain(worker.ordering, pos, 3, c.hashMove);
    const bool found = std::any_of(handouts.begin(), handouts.end(), [&](const Handout& h) {
      return h.move == M(c.killer) && h.stage == SecondKillerStage;
    });
    EXPECT_EQ(found, c.handedOutAsKiller) << c.killer;
    for (const Handout& h : handouts) EXPECT_NE(h.move, M("d0d1")) << "an illegal move was handed out";
  }
}

// The table's move may come from another position that shares the key: it
// is handed out first only when it is possible and legal here.
TEST_F(OrderingTest, HashMoveStageSkipsAMoveThatCannotBePlayed) {
  struct Case {
    const char* hashMove;
    bool handedOutFirst;
  } const cases[] = {
      {"a4a9", true},   // possible and legal
      {"c3c5", false},  // the opponent's Knight stands on its from-square
      {"b4b5", false},  // nothing stands on its from-square
      {"d0d1", false},  // would step the King into the Knight's attack
  };
  Load(KnightCoversD1);
  for (const Case& c : cases) {
    const std::vector<Handout> handouts = Drain(worker.ordering, pos, 3, M(c.hashMove));
    ASSERT_FALSE(handouts.empty());
    EXPECT_EQ(handouts.front().move == M(c.hashMove) && handouts.front().stage == GenerateCapturesStage,
              c.handedOutFirst)
        << c.hashMove;
    for (const Handout& h : handouts) EXPECT_NE(h.move, M("d0d1")) << "an illegal move was handed out";
  }
}

TEST_F(OrderingTest, QuietMoveIsReducibleWhenItRarelyCutsOff) {
  struct Case {
    int tries;
    int cutoffs;
    bool reducible;
  } const cases[] = {
      {0, 0, false}, {3, 0, false},  // 4 < 4 fails
      {4, 0, true},                  // 4 < 5
      {7, 1, false},                 // 8 < 8 fails
      {8, 1, true},                  // 8 < 9
  };
  Load(KnightCoversD1);
  const Move quiet = M("a4a9");
  for (const Case& c : cases) {
    ClearOrderingTables(worker.ordering);
    for (int i = 0; i < c.tries; ++i) RecordTried(worker.ordering, quiet);
    for (int i = 0; i < c.cutoffs; ++i) RecordCutoff(worker.ordering, quiet);
    const std::vector<Handout> handouts = Drain(worker.ordering, pos, 1, NoMove);
    const auto handout =
        std::find_if(handouts.begin(), handouts.end(), [&](const Handout& h) { return h.move == quiet; });
    ASSERT_NE(handout, handouts.end());
    EXPECT_EQ(handout->reducible, c.reducible) << c.tries << " tries, " << c.cutoffs << " cut-offs";
  }
}

TEST_F(OrderingTest, EvasionNodeHandsOutSortedEvasionsThenNoMove) {
  Load(RookChecks);
  MoveList legal;
  GenerateLegalMoves(legal, pos);
  ASSERT_EQ(legal.count, 4);

  const std::vector<Handout> handouts = Drain(worker.ordering, pos, 1, M("d0d1"));
  ASSERT_EQ(handouts.size(), 4u);
  EXPECT_EQ(handouts[0].move, M("d0d1"));  // the hash move
  EXPECT_EQ(handouts[1].move, M("b2a0"));  // the capture of the checker
  for (const Handout& h : handouts) {
    EXPECT_TRUE(Contains(legal, h.move));
    EXPECT_EQ(h.stage, EvasionStage);
    EXPECT_FALSE(h.reducible);
  }
}

TEST_F(OrderingTest, ScoreMovesRanksByHashCapturesKillersHistory) {
  Load(TwoCaptures);
  const int ply = 4;
  worker.ordering.killers[ply] = {M("a4c4"), M("d0d1")};
  worker.ordering.history[M("a4d4")] = 50;
  MoveList list;
  GenerateMoves(list, pos);
  ScoreMoves(worker.ordering, list, pos, ply, M("a4a5"));
  SortMoves(list);

  // The hash move, the capture that keeps its weight, the killers in their
  // order, the move with a history; the capture that loses weight last.
  const char* const head[] = {"a4a5", "a4e4", "a4c4", "d0d1", "a4d4"};
  ASSERT_GT(list.count, 6);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(list.moves[i], M(head[i])) << i;
  EXPECT_EQ(list.moves[list.count - 1], M("a4a6"));
  // The quiet moves without a history between them share one score.
  for (int i = 6; i < list.count - 1; ++i) EXPECT_EQ(list.scores[i], list.scores[5]) << i;
  EXPECT_GT(list.scores[4], list.scores[5]);
  EXPECT_GT(list.scores[5], list.scores[list.count - 1]);

  // A list of fewer than two moves is left as it is.
  MoveList single{};
  single.count = 1;
  single.moves[0] = M("a4c4");
  single.scores[0] = 77;
  ScoreMoves(worker.ordering, single, pos, ply, NoMove);
  EXPECT_EQ(single.scores[0], 77);
}

TEST_F(OrderingTest, RecordGoodMoveShiftsKillersOnlyForANewMove) {
  const Move a = M("a4a5"), b = M("a4b4");
  RecordGoodMove(worker.ordering, a, 1, 5);
  EXPECT_EQ(worker.ordering.killers[5].first, a);
  EXPECT_EQ(worker.ordering.killers[5].second, NoMove);
  RecordGoodMove(worker.ordering, b, 1, 5);
  RecordGoodMove(worker.ordering, b, 1, 5);
  EXPECT_EQ(worker.ordering.killers[5].first, b);
  EXPECT_EQ(worker.ordering.killers[5].second, a);
  EXPECT_EQ(worker.ordering.killers[6].first, NoMove);
}

// The history orders quiet moves: a cut-off deeper in the tree counts for
// more, and once a move's count reaches the limit the whole table halves,
// which keeps every count in range and every order as it was.
TEST_F(OrderingTest, RecordGoodMoveWeighsByDepthAndHalvesTheWholeTableAtTheLimit) {
  OrderingTables& tables = worker.ordering;
  const Move deep = M("a4a5"), shallow = M("a4b4"), other = M("a4c4"), least = M("a4d4");
  RecordGoodMove(tables, shallow, 2, 1);
  RecordGoodMove(tables, deep, 4, 1);
  EXPECT_GT(tables.history[deep], tables.history[shallow]);
  EXPECT_GT(tables.history[shallow], tables.history[other]);

  // Beyond the 16 bits of a count a depth adds nothing.
  const std::uint16_t before = tables.history[deep];
  RecordGoodMove(tables, deep, 16, 1);
  EXPECT_EQ(tables.history[deep], before);

  tables.history[other] = 101;
  tables.history[least] = 100;
  const std::uint16_t shallowBefore = tables.history[shallow];
  while (tables.history[other] == 101) RecordGoodMove(tables, deep, 14, 1);
  EXPECT_LT(tables.history[deep], HalvingLimit);
  EXPECT_GE(tables.history[deep], HalvingLimit / 2);
  // Every other count was halved with it, rounding up, and kept its rank.
  EXPECT_EQ(tables.history[other], 51);
  EXPECT_EQ(tables.history[least], 50);
  EXPECT_EQ(tables.history[shallow], (shallowBefore + 1) / 2);
}

// The history reduction compares a move's cut-offs with its tries; a count
// that reaches the limit halves both, so that the comparison survives.
TEST_F(OrderingTest, TriedAndCutoffCountsHalveTogether) {
  OrderingTables& tables = worker.ordering;
  Load(KnightCoversD1);
  const Move quiet = M("a4a9");
  const auto reducible = [&] {
    const std::vector<Handout> handouts = Drain(tables, pos, 1, NoMove);
    const auto handout =
        std::find_if(handouts.begin(), handouts.end(), [&](const Handout& h) { return h.move == quiet; });
    return handout != handouts.end() && handout->reducible;
  };
  struct Case {
    bool countTries;  // which count reaches the limit
    int partner;      // the other count, far below it
  } const cases[] = {{true, 9}, {true, HalvingLimit / 3}, {false, HalvingLimit - 2}};
  for (const Case& c : cases) {
    ClearOrderingTables(tables);
    std::uint16_t& counted = c.countTries ? tables.tried[quiet] : tables.cutoffs[quiet];
    std::uint16_t& partner = c.countTries ? tables.cutoffs[quiet] : tables.tried[quiet];
    counted = HalvingLimit - 1;
    partner = static_cast<std::uint16_t>(c.partner);
    const bool wasReducible = reducible();
    if (c.countTries)
      RecordTried(tables, quiet);
    else
      RecordCutoff(tables, quiet);
    EXPECT_LT(counted, HalvingLimit / 2 + 1) << c.partner;
    EXPECT_EQ(partner, (c.partner + 1) / 2) << c.partner;
    EXPECT_EQ(reducible(), wasReducible) << c.partner;
  }
}

}  // namespace
