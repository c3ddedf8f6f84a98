#pragma once

// One game of self-play for the training data: a few random legal plies
// from the start position, then the engine against itself, each move a
// search of its own at a fixed node count or depth, until the game ends
// (tools/game_end.h). The game depends on its seed alone.

#include <cstdint>
#include <vector>

#include "search/engine.h"
#include "search/style.h"
#include "tools/game_end.h"
#include "tools/training_record.h"

struct SelfPlaySettings {
  int randomPlies = 8;          // of the opening, played before any search
  std::uint64_t nodes = 8000;   // of each move's search, unless `depth` is set
  int depth = 0;                // above 0: each search goes to this depth instead
  SearchStyle style = SearchStyle::Strong;
};

struct SelfPlayGame {
  // The quiet positions the searches met, with their scores and the result.
  std::vector<TrainingRecord> records;
  GameVerdict verdict;
  int plies = 0;  // played from the start position, the opening's included
};

// The seed of game `index` of a run with `seed` that starts on a file of
// `recordsBefore` records: a run that resumes on a longer file plays other games.
std::uint64_t GameSeed(std::uint64_t seed, std::uint64_t recordsBefore, std::uint64_t index);

// Whether a searched position goes into the data: the side to move is not in
// check, the best move takes nothing and the score is no mate score.
bool IsQuietPosition(const Position& pos, Move bestMove, int score);

// Plays the game of `seed` on `engine`, whose table is cleared first; the
// engine's book stays off. The Zobrist keys must be fixed (bench's seed) and
// the tables built, so that the game repeats on any engine.
void PlaySelfPlayGame(Engine& engine, const SelfPlaySettings& settings, std::uint64_t seed, SelfPlayGame& game);
