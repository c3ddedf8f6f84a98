// The root of the tree: its own move loops over the root list, the
// principal variation read back from the table, and the lines they print.

#include "search/root.h"

#include <csetjmp>
#include <cstdint>

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/repetition.h"
#include "board/score.h"
#include "eval/evaluate.h"
#include "hash/tt.h"
#include "movegen/legality.h"
#include "platform/clock.h"
#include "platform/output.h"
#include "search/alphabeta.h"
#include "search/driver.h"
#include "search/limits.h"
#include "search/ordering.h"
#include "search/switches.h"

namespace {

// Window of the only-move test: does a move score above "mated"?
constexpr int OnlyMoveAlpha = -MateThreshold;
constexpr int OnlyMoveBeta = -MateThreshold + 1;
// A principal-variation line this far below the previous iteration is bad news.
constexpr int BadScoreDrop = 20;
// The easy-move test's best move must lead the second by this much.
constexpr int EasyMoveMargin = 50;
constexpr int EasySearchDepths = 4;

// The root is a node too, but it runs no periodic check of its own.
void CountRootNode() {
  ++searchState.nodes;
  --searchState.nodeCountdown;
}

// In check with exactly one way out.
bool IsSingleReply(const MoveList& list, const Position& pos) {
  CheckInfo checks;
  FindCheckers(checks, pos);
  return checks.count > 0 && list.count == 1;
}

}  // namespace

void PrepareRoot() {
  SearchState& state = searchState;
  nullMoveAllowed = true;
  endgameRecognizedAtRoot = false;
  // Only the table's move is wanted, to put it first.
  Move hashMove = NoMove;
  ProbeHash(hashTable, -MateValue, MateValue, MaxIterationDepth, 0, hashMove, state.searchPosition.zobristKey);
  ScoreMoves(state.rootMoves, state.searchPosition, 0, hashMove);
  SortMoves(state.rootMoves);
}

int RootChildDepth(int depth, const Position& pos, bool singleReply) {
  if (singleReply) return depth;
  // The move that led here gave check: the root is searched a ply deeper.
  if (pos.historyCount > 0 && pos.moveHistory[pos.historyCount - 1].givesCheck) return depth;
  return depth - 1;
}

int RootSearch(MoveList& list, Position& pos, int alpha, int beta, int depth, int ply) {
  SearchState& state = searchState;
  CountRootNode();
  const int noScore = ply - MateValue;
  int best = noScore;
  const int childDepth = RootChildDepth(depth, pos, IsSingleReply(list, pos));

  for (int i = 0; i < list.count; ++i) {
    const Move move = list.moves[i];
    state.currentMove = move;
    state.currentMoveIndex = i;
    PrintCurrentMove();

    UndoRecord undo;
    MakeMove(pos, move, undo);
    const int score = SearchChild(
        best == noScore, alpha, beta,
        [&](int childAlpha, int childBeta) {
          return AlphaBeta(pos, childAlpha, childBeta, childDepth, ply + 1, true);
        },
        [&] {
          // A new best move is coming: what was decided about the old one no longer holds.
          state.easyMove = false;
          state.stopDecided = false;
          PrintCurrentMove();
        });
    UnmakeMove(pos, move, undo);
    list.scores[i] = static_cast<std::int16_t>(score);

    if (score > best) {
      best = score;
      if (score > alpha) {
        state.bestMove = move;
        state.bestScore = score;
        state.bestDepth = depth;
        StoreHash(hashTable, ExactScore, score, depth, move, pos.zobristKey);
        PvFromTable(pos);
        PrintPrincipalVariation();
        ApplyPrincipalVariationRules();
        alpha = score;
        if (score >= beta) break;
      }
    }
  }
  // The next iteration starts with the best-scoring moves.
  SortMoves(list);
  return best;
}

int OnlyMoveTest(MoveList& list, Position& pos, int depth) {
  CountRootNode();
  int best = -MateValue;
  const int childDepth = RootChildDepth(depth, pos, IsSingleReply(list, pos));
  if (list.count < 2) return best;

  int alpha = OnlyMoveAlpha;
  const int beta = OnlyMoveBeta;
  // The first move is the current best; only the others are asked.
  for (int i = 1; i < list.count; ++i) {
    const Move move = list.moves[i];
    UndoRecord undo;
    MakeMove(pos, move, undo);
    const int score = SearchChild(
        best == -MateValue, alpha, beta,
        [&](int childAlpha, int childBeta) { return AlphaBeta(pos, childAlpha, childBeta, childDepth, 1, true); },
        NothingBeforeResearch{});
    UnmakeMove(pos, move, undo);
    list.scores[i] = static_cast<std::int16_t>(score);
    if (score > best) {
      best = score;
      if (score > alpha) {
        alpha = score;
        if (score >= beta) break;
      }
    }
  }
  return best;
}

void EasyMoveTest() {
  SearchState& state = searchState;
  const std::int32_t start = ProcessClockMilliseconds();
  state.easyMove = false;
  // Only a clock with a time can use an easy move; an increment alone cannot.
  if (switches.useeasy && !searchLimits.waitMode && searchLimits.clockMode && searchLimits.timeLimited &&
      state.rootMoves.count >= 2) {
    // The test may be abandoned in the middle of a line when the clock runs
    // out; it plays on a copy, so that the iterations find their own intact.
    static Position easyPosition;
    CopyPosition(easyPosition, state.searchPosition);
    // A periodic check that ends the test comes back here. Nothing set
    // after this point is read after the jump.
    if (setjmp(state.resumePoint) == 0) {
      for (int depth = 1; depth <= EasySearchDepths; ++depth)
        EasyRootSearch(state.rootMoves, easyPosition, -MateValue, MateValue, depth, 0);
      if (state.rootMoves.scores[0] >= state.rootMoves.scores[1] + EasyMoveMargin) state.easyMove = true;
    }
  }
  WriteLine("easy search time is %d", static_cast<int>(ProcessClockMilliseconds() - start));
}

int EasyRootSearch(MoveList& list, Position& pos, int alpha, int beta, int depth, int ply) {
  CountRootNode();
  int best = ply - MateValue;
  const int childDepth = RootChildDepth(depth, pos, IsSingleReply(list, pos));
  // The window is never narrowed, so every move gets an exact score.
  for (int i = 0; i < list.count; ++i) {
    const Move move = list.moves[i];
    UndoRecord undo;
    MakeMove(pos, move, undo);
    const int score = -LightAlphaBeta(pos, -beta, -alpha, childDepth, ply + 1, true);
    UnmakeMove(pos, move, undo);
    list.scores[i] = static_cast<std::int16_t>(score);
    if (score > best) {
      best = score;
      if (score >= beta) break;
    }
  }
  SortMoves(list);
  return best;
}

void PvFromTable(Position& pos) {
  Move* variation = searchState.principalVariation;
  UndoRecord undo[MaxPly - 1];
  int length = 0;
  while (length < MaxPly - 1) {
    const Move move = ProbeHashMove(hashTable, pos.zobristKey);
    // The table's moves are checked before they are played: a move that does
    // not fit the position must neither corrupt the walk nor be reported.
    if (move == NoMove || !IsLegalInPosition(move, pos)) break;
    MakeMove(pos, move, undo[length]);
    variation[length++] = move;
    if (RepetitionFlags(pos, 1) != 0) break;
  }
  variation[length] = NoMove;
  while (length > 0) {
    --length;
    UnmakeMove(pos, variation[length], undo[length]);
  }
}

void PvText(char text[PvTextCapacity]) {
  char* end = text;
  for (const Move* move = searchState.principalVariation; *move != NoMove; ++move) {
    if (end != text) *end++ = ' ';
    MoveToText(*move, end);
    end += 4;
  }
  *end = '\0';
}

void PrintCurrentMove() {
  const SearchState& state = searchState;
  UpdateSearchStats();
  if (state.elapsed < 1.0) return;
  char move[5];
  MoveToText(state.currentMove, move);
  WriteLine("info currmove %s currmovenumber %d", move, state.currentMoveIndex + 1);
}

void PrintPrincipalVariation() {
  const SearchState& state = searchState;
  UpdateSearchStats();
  char variation[PvTextCapacity];
  PvText(variation);
  WriteLine("info depth %d seldepth %d score %d time %.0f nodes %lld pv %s", state.bestDepth, state.seldepth,
            state.bestScore, state.elapsed * 1000, static_cast<long long>(state.nodes), variation);
}

void ApplyPrincipalVariationRules() {
  SearchState& state = searchState;
  // A mate found for the side to move ends the search at once, pondering or not.
  if (state.bestScore >= MateThreshold && state.iterationsStarted) {
    WriteLine("stop for get mate move");
    AbandonSearch();
  }

  // A falling score asks for more time and cancels a decided stop.
  if (switches.usebad && state.bestDepth > 1) {
    if (state.bestScore <= state.previousScore - BadScoreDrop) {
      state.scoreDropped = true;
      state.easyMove = false;
      state.stopDecided = false;
      WriteLine("find bad");
    } else {
      state.scoreDropped = false;
    }
  }
}
