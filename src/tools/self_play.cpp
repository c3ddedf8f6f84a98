#include "tools/self_play.h"

#include <cstdlib>

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/score.h"
#include "hash/tt.h"
#include "movegen/legality.h"
#include "movegen/position_text.h"
#include "tools/fixed_depth_search.h"

namespace {

// SplitMix64: one step of the sequence of `state`.
std::uint64_t NextRandom(std::uint64_t& state) {
  std::uint64_t z = state += 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

void PlayMove(Position& pos, Move move) {
  UndoRecord undo;
  MakeMove(pos, move, undo);
}

// The opening: randomPlies random legal plies from the start position. One
// that ends the game or leaves the side to move without a move is drawn again.
void PlayRandomOpening(Position& pos, int randomPlies, std::uint64_t& random) {
  for (;;) {
    SetPosition(pos, StartPositionText);
    bool playable = true;
    for (int ply = 0; ply < randomPlies && playable; ++ply) {
      MoveList moves;
      GenerateRootMoves(moves, pos);
      if (moves.count == 0) {
        playable = false;
        break;
      }
      PlayMove(pos, moves.moves[NextRandom(random) % static_cast<std::uint64_t>(moves.count)]);
      playable = RulesVerdict(pos, ply + 1).end == GameEnd::None;
    }
    if (playable) return;
  }
}

}  // namespace

std::uint64_t GameSeed(std::uint64_t seed, std::uint64_t recordsBefore, std::uint64_t index) {
  std::uint64_t state = seed;
  state ^= NextRandom(state) + recordsBefore;
  state ^= NextRandom(state) + index;
  return NextRandom(state);
}

bool IsQuietPosition(const Position& pos, Move bestMove, int score) {
  CheckInfo checks;
  FindCheckers(checks, pos);
  return checks.count == 0 && pos.board[ToSquare(bestMove)] == 0 && std::abs(score) < MateThreshold;
}

void PlaySelfPlayGame(Engine& engine, const SelfPlaySettings& settings, std::uint64_t seed, SelfPlayGame& game) {
  game.records.clear();
  game.verdict = {};
  engine.switches.openbook = false;
  ClearHash(engine.table);
  Position& pos = engine.gamePosition;
  std::uint64_t random = seed;
  PlayRandomOpening(pos, settings.randomPlies, random);

  const Worker& worker = MainWorker(engine);
  Adjudicator adjudicator;
  for (int plies = settings.randomPlies;; ++plies) {
    game.plies = plies;
    game.verdict = RulesVerdict(pos, plies);
    if (game.verdict.end != GameEnd::None) break;

    if (settings.depth > 0)
      SearchToDepth(engine, settings.depth, settings.style);
    else
      SearchNodeCount(engine, settings.nodes, settings.style);
    const Move move = worker.bestMove;
    const int score = worker.bestScore;
    // The rules found a legal move, so the search must answer one; a game
    // whose search did not is no game to learn from.
    if (move == NoMove || !IsLegalInPosition(move, pos)) {
      game.records.clear();
      game.verdict = {};
      return;
    }
    if (IsQuietPosition(pos, move, score))
      game.records.push_back(EncodeRecord(pos, score, GameResult::Drawn));
    game.verdict = Adjudicate(adjudicator, static_cast<int>(pos.sideToMove), score, plies);
    if (game.verdict.end != GameEnd::None) break;
    PlayMove(pos, move);
  }
  for (TrainingRecord& record : game.records) SetRecordResult(record, game.verdict.result);
}
