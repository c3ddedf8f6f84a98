/*
 * Decides whether a self-play game is over and who won. RulesVerdict judges a position before its
 * search, and Adjudicate takes the score found afterwards; it keeps its runs in the Adjudicator,
 * so it must see every ply of one game in order. Both return GameEnd::None while the game goes on.
 */
#include "tools/game_end.h"

#include <cstdlib>

#include "board/repetition.h"
#include "movegen/legality.h"
#include "search/alphabeta.h"

namespace {

GameResult WinFor(int side) { return side == Red ? GameResult::RedWon : GameResult::RedLost; }

}  // namespace

GameVerdict RulesVerdict(Position& pos, int plies) {
  const int side = static_cast<int>(pos.sideToMove);
  // The move just made may have closed a cycle: the engine's search scores
  // that position as the repetition score, whatever moves are left.
  if (const std::uint32_t flags = RepetitionFlags(pos, 1); flags != 0) {
    const int score = RepetitionScore(flags);
    return {GameEnd::Repetition, score == 0 ? GameResult::Drawn : WinFor(score > 0 ? side : Opponent(side))};
  }
  MoveList moves;
  GenerateRootMoves(moves, pos);
  if (moves.count == 0) return {GameEnd::NoLegalMove, WinFor(Opponent(side))};
  if (IsDrawn(pos)) return {GameEnd::DrawRule, GameResult::Drawn};
  if (plies >= SelfPlayPlyCap) return {GameEnd::PlyCap, GameResult::Drawn};
  return {};
}

GameVerdict Adjudicate(Adjudicator& adjudicator, int sideToMove, int score, int plies) {
  if (std::abs(score) >= AdjudicationWinScore) {
    const int ahead = score > 0 ? sideToMove : Opponent(sideToMove);
    // Scores are for the side to move, so +350 with Red to move and then -340 with Black to move
    // both favour Red and make a run of 2. A change of side restarts at 1.
    adjudicator.winPlies = adjudicator.winPlies > 0 && adjudicator.winSide == ahead ? adjudicator.winPlies + 1 : 1;
    adjudicator.winSide = ahead;
  } else {
    adjudicator.winPlies = 0;
  }
  adjudicator.drawPlies = std::abs(score) <= AdjudicationDrawScore ? adjudicator.drawPlies + 1 : 0;
  if (adjudicator.winPlies >= AdjudicationWinPlies) return {GameEnd::AdjudicatedWin, WinFor(adjudicator.winSide)};
  if (plies >= AdjudicationDrawFromPly && adjudicator.drawPlies >= AdjudicationDrawPlies)
    return {GameEnd::AdjudicatedDraw, GameResult::Drawn};
  return {};
}
