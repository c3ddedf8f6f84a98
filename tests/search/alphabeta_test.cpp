#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "board/score.h"
#include "board/zobrist.h"
#include "eval/evaluation.h"
#include "hash/tt.h"
#include "movegen/legality.h"
#include "search/alphabeta.h"
#include "search/child_move.h"
#include "search/driver.h"
#include "search/ordering.h"
#include "search/engine.h"
#include "search/strong_search.h"
#include "search_fixture.h"

namespace {

const char* const StartFen = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";
// Black to move has no legal move: mated after red's h6h9, or, in the second,
// not in check but with every King step covered.
const char* const MatedFen = "2bnk2n1/4a4/5a2r/6pR1/c2P4p/P2C4P/r2R2P2/3A1pN1B/9/1NBAK4 w";
const char* const StalematedFen = "3k5/R8/9/9/9/9/9/9/9/4K4 b";

class AlphaBetaTest : public SearchTest {
 protected:
  // What the table holds for the position's key, if anything.
  std::optional<HashEntry> StoredEntry() const {
    HashEntry entry;
    if (!FindEntry(worker.table, pos.zobristKey, entry)) return std::nullopt;
    return entry;
  }
};

TEST_F(AlphaBetaTest, NodeWithoutLegalMoveScoresMatedAndStoresUpperBound) {
  for (const bool inCheck : {true, false}) {
    if (inCheck) {
      Load(MatedFen);
      Play({"h6h9"});
    } else {
      Load(StalematedFen);
    }
    ResetSearch();
    const int ply = 3, depth = 2;
    EXPECT_EQ(AlphaBeta(worker, -MateValue, MateValue, depth, ply, true), ply - MateValue) << inCheck;
    const std::optional<HashEntry> entry = StoredEntry();
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->bound, UpperBound);
    EXPECT_EQ(entry->bestMove, NoMove);
    EXPECT_EQ(entry->score, ply - MateValue);
    EXPECT_EQ(entry->depth, depth);
  }
}

// A stored score must never stand in for what the history or the window
// already decide.
TEST_F(AlphaBetaTest, RepetitionDrawAndMateDistanceComeBeforeTheTable) {
  const char* const fen = "5k3/9/9/9/9/R8/2n6/9/9/3K5 w";  // red is a Rook up
  struct Case {
    const char* what;
    std::vector<const char*> moves;
    unsigned quietPlies;
    int beta;
    int expected;
  } const cases[] = {
      {"repetition", {"a4a5", "f9f8", "a5a4", "f8f9"}, 0, MateValue, DrawScore},
      {"quiet-ply draw", {}, 101, MateValue, DrawScore},
      {"mate-distance pruning", {}, 0, 4 - MateValue, 4 - MateValue},
  };
  for (const Case& c : cases) {
    Load(fen);
    for (const char* move : c.moves) Play({move});
    pos.quietPlyCount = std::max(pos.quietPlyCount, c.quietPlies);
    ResetSearch();
    StoreHash(worker.table, ExactScore, 777, 30, M("a4a9"), pos.zobristKey);
    EXPECT_EQ(AlphaBeta(worker, -MateValue, c.beta, 3, 4, true), c.expected) << c.what;
    EXPECT_EQ(worker.nodes, 1u) << c.what;
  }
}

TEST_F(AlphaBetaTest, IsDrawnCases) {
  struct Case {
    const char* what;
    const char* fen;
    std::vector<const char*> moves;
    unsigned quietPlies;
    bool drawn;
  } const cases[] = {
      {"start position", StartFen, {}, 0, false},
      {"100 quiet plies", StartFen, {}, 100, true},
      {"101 quiet plies", StartFen, {}, 101, true},
      {"100 quiet plies ending in mate", MatedFen, {"h6h9"}, 100, false},
      {"Cannon against Advisor and Bishop", "2bak4/9/9/9/9/9/9/9/C8/3K5 w", {}, 0, true},
      {"Cannon against two Advisors", "3ak4/4a4/9/9/9/9/9/9/C8/4K4 w", {}, 0, false},
      {"black Cannon against Advisor", "4k4/9/9/9/9/9/9/9/c3A4/3K5 w", {}, 0, true},
      {"Cannon and Pawn against Advisor", "2bak4/9/9/9/9/9/P8/9/C8/3K5 w", {}, 0, false},
      {"Cannon against a Pawn", "3k5/9/9/9/9/4p4/9/9/C8/4K4 w", {}, 0, false},
      {"nothing that crosses the river", "2bak4/9/9/9/9/9/9/9/4A4/2B1K4 w", {}, 0, true},
  };
  for (const Case& c : cases) {
    Load(c.fen);
    for (const char* move : c.moves) Play({move});
    pos.quietPlyCount = c.quietPlies;
    EXPECT_EQ(IsDrawn(pos), c.drawn) << c.what;
  }
}

struct MatePuzzle {
  std::string fen;
  int moves;
  std::string answer;
};

std::vector<MatePuzzle> ReadMatePuzzles() {
  std::vector<MatePuzzle> puzzles;
  std::ifstream file(ZELKA_TEST_DATA "/mates.txt");
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    // <board> <side> ; mate <n> ; <move>
    std::istringstream fields(line);
    std::string board, side, separator, mate, answer;
    int moves = 0;
    fields >> board >> side >> separator >> mate >> moves >> separator >> answer;
    puzzles.push_back({board + " " + side, moves, answer});
  }
  return puzzles;
}

// What a node leaves behind: the table entry, and killers and history for
// every good move except a capture that cut off in the good-capture stage.
TEST_F(AlphaBetaTest, StoresAndRecordsTheGoodMove) {
  const char* const freeKnight = "r4k3/9/9/p8/9/R3n4/9/9/9/3K5 w";  // first move: the capture a4e4
  const char* const noCapture = "5k3/9/9/9/9/R8/2n6/9/9/3K5 w";
  struct Case {
    const char* what;
    const char* fen;
    int beta;
    HashBound bound;
    bool recorded;
  } const cases[] = {
      {"good capture cuts off", freeKnight, -2000, LowerBound, false},
      {"quiet move cuts off", noCapture, -2000, LowerBound, true},
      {"exact score", noCapture, MateValue, ExactScore, true},
  };
  for (const Case& c : cases) {
    Load(c.fen);
    ResetSearch();
    engine.switches.nullmove = false;  // so that the first move decides
    ReadSwitches(worker, engine.switches);
    const int ply = 1, depth = 1;
    AlphaBeta(worker, -MateValue, c.beta, depth, ply, true);
    const std::optional<HashEntry> entry = StoredEntry();
    ASSERT_TRUE(entry.has_value()) << c.what;
    EXPECT_EQ(entry->bound, c.bound) << c.what;
    const Move move = static_cast<Move>(entry->bestMove);
    ASSERT_NE(move, NoMove) << c.what;
    if (c.fen == freeKnight) {
      EXPECT_EQ(move, M("a4e4"));
    }
    EXPECT_EQ(worker.ordering.killers[ply].first, c.recorded ? move : NoMove) << c.what;
    EXPECT_EQ(worker.ordering.history[move], c.recorded ? 1 << depth : 0) << c.what;
    EXPECT_EQ(worker.ordering.cutoffs[move], c.bound == LowerBound ? 2 : 1) << c.what;
  }
}

// A mate in one or two is found by a search of 2n - 1 plies: every root
// move searched with AlphaBeta, the best one scoring mate at ply 2n - 1.
// (Longer mates may need more depth: null moves and reductions prune.)
TEST_F(AlphaBetaTest, FindsShortMatesAtTheirDepth) {
  const std::vector<MatePuzzle> puzzles = ReadMatePuzzles();
  ASSERT_GE(puzzles.size(), 14u);
  for (const MatePuzzle& puzzle : puzzles) {
    if (puzzle.moves > 2) continue;
    Load(puzzle.fen);
    ResetSearch();
    const int depth = 2 * puzzle.moves - 1;
    MoveList root;
    GenerateRootMoves(root, pos);
    int best = -MateValue;
    Move bestMove = NoMove;
    for (int i = 0; i < root.count; ++i) {
      ChildUndo undo;
      MakeChildMove(worker, root.moves[i], undo);
      const int value = -AlphaBeta(worker, -MateValue, MateValue, depth - 1, 1, true);
      UnmakeChildMove(worker, root.moves[i], undo);
      if (value > best) {
        best = value;
        bestMove = root.moves[i];
      }
    }
    char text[5];
    MoveToText(bestMove, text);
    EXPECT_EQ(best, MateValue - depth) << puzzle.fen;
    EXPECT_EQ(text, puzzle.answer) << puzzle.fen;
  }
}

// Observed through the node count of a depth-1 node, whose only possible
// null move is its own: trying it adds at least the passed position's node.
// Black's only evasion repeats a position red has reached by checking
// every move: black wins by the perpetual check, but only along this path,
// so the strong search leaves the result out of the table.
TEST_F(AlphaBetaTest, StrongSearchStoresNoPerpetualCheckWin) {
  Load("3k5/9/9/9/4R4/9/9/9/9/5K3 w");
  Play({"e5d5", "d9e9", "d5e5"});  // black to move, in check, only e9d9
  ResetSearch();
  TakePosition(worker.network, pos);
  EXPECT_EQ(StrongSearch(worker, -MateValue, MateValue, 4, 1), -RepetitionLoss);
  EXPECT_FALSE(StoredEntry().has_value());
}

TEST_F(AlphaBetaTest, NullMoveOnlyWhereAllowed) {
  const char* const withMaterial = "r4k3/9/9/p8/9/R3n4/9/9/9/3K5 w";
  struct Case {
    const char* what;
    const char* fen;
    bool nullAllowed;
    bool evaluationAllows;
    bool tried;
  } const cases[] = {
      {"Rook to move, not in check", withMaterial, true, true, true},
      {"in check", "5k3/9/9/9/2R6/9/9/1N7/9/r2K5 w", true, true, false},
      {"only King, Advisor and Bishop", "r3k4/9/9/9/9/9/9/2B6/4A4/3K5 w", true, true, false},
      {"the evaluation cleared nullMoveAllowed", withMaterial, true, false, false},
      {"the caller forbids it", withMaterial, false, true, false},
  };
  auto nodes = [&](const Case& c, bool nullmoveSwitch) {
    Load(c.fen);
    ResetSearch();
    worker.eval.nullMoveAllowed = c.evaluationAllows;
    engine.switches.nullmove = nullmoveSwitch;
    ReadSwitches(worker, engine.switches);
    AlphaBeta(worker, -MateValue, MateValue, 1, 1, c.nullAllowed);
    return worker.nodes;
  };
  for (const Case& c : cases) EXPECT_EQ(nodes(c, true) != nodes(c, false), c.tried) << c.what;
}

TEST_F(AlphaBetaTest, ChildDepthExtendsForcingMoves) {
  const char* const recapture = "r4k3/9/9/p8/P8/9/9/9/9/3K5 w";
  const char* const guardedRecapture = "r4k3/9/9/p8/P8/1N7/9/9/9/3K5 w";  // the Knight on b4 covers a6
  const char* const rookCanCheck = "3k5/9/9/9/9/9/9/9/9/R3K4 w";
  struct Case {
    const char* what;
    const char* fen;
    std::vector<const char*> moves;  // the last one is the move under test
    bool singleReply;
    bool mateThreat;
    int expected;
  } const cases[] = {
      {"quiet move", rookCanCheck, {"a0a1"}, false, false, 4},
      {"check", rookCanCheck, {"a0a9"}, false, false, 5},
      {"single reply", rookCanCheck, {"a0a1"}, true, false, 5},
      {"mate threat", rookCanCheck, {"a0a1"}, false, true, 5},
      {"recapture of a free square", recapture, {"a5a6", "a9a6"}, false, false, 5},
      {"recapture that exposes more weight", guardedRecapture, {"a5a6", "a9a6"}, false, false, 4},
      {"capture elsewhere after a capture", recapture, {"a5a6", "f9f8"}, false, false, 4},
      {"capture after a quiet move to the square", "r4k3/9/9/9/P8/9/9/9/9/3K5 w", {"a5a6", "a9a6"}, false, false, 4},
  };
  for (const Case& c : cases) {
    Load(c.fen);
    for (const char* move : c.moves) Play({move});
    EXPECT_EQ(ChildDepth(5, pos, c.singleReply, c.mateThreat, M(c.moves.back())), c.expected) << c.what;
  }
}

TEST_F(AlphaBetaTest, StartPositionDepthSixRepeatsAndRestoresThePosition) {
  std::uint64_t nodes[2];
  int scores[2];
  for (int run = 0; run < 2; ++run) {
    InitZobristKeys(SearchZobristSeed);
    Load(StartFen);
    ResetSearch();
    const auto before = std::make_unique<Position>(pos);
    scores[run] = AlphaBeta(worker, -MateValue, MateValue, 6, 0, true);
    nodes[run] = worker.nodes;
    EXPECT_TRUE(SamePosition(*before, pos));
  }
  EXPECT_EQ(nodes[0], nodes[1]);
  EXPECT_EQ(scores[0], scores[1]);
  EXPECT_GT(nodes[0], 1000u);
  EXPECT_GT(worker.seldepth, 6);
}

// The light twin of the easy-move test reads the tables but never writes them.
TEST_F(AlphaBetaTest, LightSearchLeavesTableAndOrderingUntouched) {
  Load(StartFen);
  const auto before = std::make_unique<Position>(pos);
  LightAlphaBeta(worker, -MateValue, MateValue, 3, 0, true);
  EXPECT_TRUE(SamePosition(*before, pos));
  EXPECT_GT(worker.nodes, 100u);
  const HashSlot* const begin = worker.table.slots;
  const HashSlot* const end = worker.table.slots + 2 * worker.table.bucketCount;
  EXPECT_TRUE(std::all_of(begin, end, [](const HashSlot& slot) { return ReadSlot(slot).bound == EmptySlot; }));
  const OrderingTables& tables = worker.ordering;
  EXPECT_TRUE(std::all_of(std::begin(tables.killers), std::end(tables.killers),
                          [](const KillerPair& k) { return k.first == NoMove && k.second == NoMove; }));
  EXPECT_TRUE(std::all_of(std::begin(tables.history), std::end(tables.history), [](auto v) { return v == 0; }));
  EXPECT_TRUE(std::all_of(std::begin(tables.tried), std::end(tables.tried), [](auto v) { return v == 1; }));
}

// Started a few plies short of the limit with depth to spare, both searches
// must stop at the limit (the sanitizers catch a step past the per-ply tables).
TEST_F(AlphaBetaTest, SearchesStopAtThePlyLimit) {
  const char* const endgame = "3k5/9/9/9/9/2r6/9/9/8p/4K1R2 w";
  for (const bool light : {false, true}) {
    Load(endgame);
    ResetSearch();
    const int ply = PlyLimit - 6, depth = 8;
    const int score = light ? LightAlphaBeta(worker, -MateValue, MateValue, depth, ply, true)
                            : AlphaBeta(worker, -MateValue, MateValue, depth, ply, true);
    EXPECT_GT(score, ply - MateValue);
    EXPECT_LT(score, MateValue - ply);
    EXPECT_EQ(worker.seldepth, PlyLimit) << light;
  }
}

}  // namespace
