// zelka against itself: one engine plays both sides, and the test keeps the
// game on a board of its own to judge every answer. A few short games run by
// default; the fifty-game form runs with `ctest -C Long -L long`.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/makemove.h"
#include "driver_fixture.h"
#include "engine_process.h"
#include "movegen/legality.h"

namespace {

constexpr int Patience = 60000;  // milliseconds for one move, generous for sanitizer builds
constexpr const char* StartFen = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";

struct GameSettings {
  const char* opening;  // red's first move, to vary the games
  const char* go;       // the command for every move
  int maxPlies;
};

// The reply to one "go": the bestmove line, or empty for "nobestmove".
std::string AskForMove(EngineProcess& engine, const std::string& moves, const char* go) {
  engine.send(std::string("position fen ") + StartFen + (moves.empty() ? "" : " moves" + moves));
  engine.send(go);
  while (std::optional<std::string> line = engine.readLine(Patience)) {
    if (line->starts_with("bestmove")) return *line;
    if (line->starts_with("nobestmove")) return {};
  }
  ADD_FAILURE() << "no answer to \"" << go << "\" after moves" << moves;
  return {};
}

// Plays one game; false once the game cannot go on.
bool PlayGame(EngineProcess& engine, const GameSettings& game) {
  auto pos = std::make_unique<Position>();
  EXPECT_TRUE(ReadFen(*pos, StartFen));
  std::string moves;
  for (int ply = 0; ply < game.maxPlies; ++ply) {
    std::string move = ply == 0 ? game.opening : "";
    if (move.empty()) {
      const std::string line = AskForMove(engine, moves, game.go);
      if (testing::Test::HasFailure()) return false;
      if (line.empty()) {
        MoveList legal;
        GenerateLegalMoves(legal, *pos);
        EXPECT_EQ(legal.count, 0) << "nobestmove with legal moves after" << moves;
        return true;
      }
      move = BestMoveOf(line);
      if (move.empty()) {
        ADD_FAILURE() << "malformed answer \"" << line << "\" after" << moves;
        return false;
      }
      if (LineMatches(line, "bestmove @ ponder @") && IsLegalMoveText(*pos, move)) {
        auto after = std::make_unique<Position>();
        CopyPosition(*after, *pos);
        UndoRecord undo;
        MakeMove(*after, TextToMove(move.c_str()), undo);
        EXPECT_TRUE(IsLegalMoveText(*after, line.substr(21))) << line << " after" << moves;
      }
    }
    if (!IsLegalMoveText(*pos, move)) {
      ADD_FAILURE() << "illegal move " << move << " after" << moves;
      return false;
    }
    UndoRecord undo;
    MakeMove(*pos, TextToMove(move.c_str()), undo);
    moves += " " + move;
  }
  return true;
}

void PlayGames(const std::vector<GameSettings>& games) {
  InitTablesOnce();
  EngineProcess engine;
  engine.ucci();
  engine.reply("openbook off");
  for (const GameSettings& game : games) {
    SCOPED_TRACE(std::string(game.opening) + ", " + game.go);
    if (!PlayGame(engine, game)) break;
  }
  engine.send("quit");
  EXPECT_EQ(engine.waitExit(Patience), 0);
}

const char* const Openings[] = {"h2e2", "b0c2", "c3c4", "b2e2", "h0g2", "g3g4", "c0e2", "b2d2", "h2g2", "a0a1"};

TEST(SelfPlay, ShortGamesByDepthAndByClock) {
  PlayGames({
      {"h2e2", "go depth 3", 40},
      {"c3c4", "go depth 2", 40},
      {"b0c2", "go time 1 movestogo 40", 40},
      {"g3g4", "go time 2 movestogo 30 increment 0", 40},
  });
}

// Run by `ctest -C Long -L long`.
TEST(SelfPlay, DISABLED_FiftyGames) {
  std::vector<GameSettings> games;
  for (int i = 0; i < 50; ++i) {
    const char* go = i % 3 == 0 ? "go depth 4" : i % 3 == 1 ? "go time 1 movestogo 40" : "go depth 3";
    games.push_back({Openings[i % 10], go, 80});
  }
  PlayGames(games);
}

}  // namespace
