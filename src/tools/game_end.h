#pragma once

// When a game of self-play ends (docs/training_data.md): the engine's own
// rules, asked before the side to move searches, and the adjudication that
// follows the searches' scores, so that won and dead-drawn games are not
// played out move by move.

#include <cstdint>

#include "board/position.h"
#include "tools/training_record.h"

enum class GameEnd {
  None,              // the game goes on
  NoLegalMove,       // the side to move loses (checkmate or stalemate)
  Repetition,        // drawn, or lost by the perpetual checker
  DrawRule,          // the engine's draw: too many plies without a capture, or no material to win
  PlyCap,            // drawn at SelfPlayPlyCap plies
  AdjudicatedWin,    // both sides' searches agreed for long that one side wins
  AdjudicatedDraw,   // late in the game, the score stayed near 0 for long
};

struct GameVerdict {
  GameEnd end = GameEnd::None;
  GameResult result = GameResult::Drawn;
};

// The rules' limit on the game's length, from the start position.
constexpr int SelfPlayPlyCap = 300;
// A win is adjudicated once the score, for the same side, is at least
// AdjudicationWinScore (a Rook and a half; a mate score counts) at
// AdjudicationWinPlies plies in a row, both sides' searches agreeing.
constexpr int AdjudicationWinScore = 300;
constexpr int AdjudicationWinPlies = 8;
// A draw is adjudicated from ply AdjudicationDrawFromPly on, once |score|
// has stayed at most AdjudicationDrawScore for AdjudicationDrawPlies plies.
constexpr int AdjudicationDrawFromPly = 160;
constexpr int AdjudicationDrawScore = 10;
constexpr int AdjudicationDrawPlies = 24;

// The verdict of the engine's rules on the game position `pos`, reached at
// ply `plies` of the game, before its side to move searches: no legal move
// (none but a perpetual check of its own, which the engine never plays,
// counts as none), a repetition as the engine detects and scores it (the
// first return of a position), the engine's draw rules, the ply cap.
GameVerdict RulesVerdict(Position& pos, int plies);

// The run of scores that adjudication follows.
struct Adjudicator {
  int winSide = 0;       // Red or Black: the side the run of large scores favours
  int winPlies = 0;      // plies in a row with that side ahead by AdjudicationWinScore
  int drawPlies = 0;     // plies in a row with |score| at most AdjudicationDrawScore
};

// Takes the score the search of the side to move found at ply `plies`
// (for the side to move); the verdict once the adjudication decides.
GameVerdict Adjudicate(Adjudicator& adjudicator, int sideToMove, int score, int plies);
