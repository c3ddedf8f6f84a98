// The EvalFile option through the protocol: another network file is loaded,
// one broken in each way is refused with one line and the network in use
// stays, an empty value is the built-in network again, and a file set
// during a search waits for it; "score" in the strong style shows the
// network's value throughout.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/tables.h"
#include "engine_process.h"
#include "eval/network/network_evaluation.h"
#include "eval/network/network_file.h"
#include "eval/network/network_load.h"
#include "../eval/network_test_weights.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// A Rook, a Knight and a Pawn short for black: a score far from 0.
constexpr const char* Fen = "1nbakab2/9/1c5c1/p1p1p1p2/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";

// The score "score" must print for Fen with these weights.
std::string ScoreLine(const NetworkWeights& weights) {
  // The expected score is worked out in the test's own process, which shares no tables with the
  // engine's and must set up its own.
  InitTables();
  Position pos;
  EXPECT_TRUE(ReadFen(pos, Fen));
  return "info score " + std::to_string(EvaluateAfresh(weights, pos));
}

// Which network the engine uses shows only in what it prints, so the fixture prepares the "score"
// line of both networks, and the tests compare the engine's answers with them.
class EvalFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's folder.
    folder = fs::temp_directory_path() / ("zelka-eval-file-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    auto builtIn = std::make_unique<NetworkWeights>();
    ASSERT_TRUE(LoadBuiltInNetwork(*builtIn));
    builtInScore = ScoreLine(*builtIn);
    otherScore = ScoreLine(*other);
    // With equal scores no test here could tell which network is in use.
    ASSERT_NE(builtInScore, otherScore);
  }
  void TearDown() override { fs::remove_all(folder); }

  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const fs::path path = folder / name;
    // The unnamed stream closes at the end of this statement, so the bytes are written out before
    // the path reaches the engine. Writing to the same name again replaces the old content.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path.string();
  }
  // In the strong style, on Fen.
  void Start(EngineProcess& engine, bool uci = false) {
    // The handshake reads through "readyok", so none of its lines can turn up in a later reply.
    if (uci) {
      engine.uci();
      engine.send("setoption name Style value strong");
    } else {
      engine.ucci();
      engine.send("setoption Style strong");
    }
    engine.send(std::string("position fen ") + Fen);
  }

  fs::path folder;
  std::unique_ptr<NetworkWeights> other = RandomWeights(35, 30);
  std::string builtInScore, otherScore;
};

TEST_F(EvalFileTest, ScoreInTheStrongStyleIsTheBuiltInNetworksValue) {
  EngineProcess engine;
  Start(engine);
  // The whole list is compared, so an extra line would fail as well as a wrong score.
  EXPECT_EQ(engine.reply("score"), Lines{builtInScore});
  // The classic style keeps its own evaluation.
  engine.send("setoption Style classic");
  EXPECT_NE(engine.reply("score"), Lines{builtInScore});
}

TEST_F(EvalFileTest, AnotherFileLoadsAndAnEmptyValueIsTheBuiltInNetworkAgain) {
  const std::string path = Write("other.nnue", SerializeNetwork(*other));
  // Both spellings of an empty value are tried, each on a fresh engine, so the second does not
  // build on the first.
  for (const char* empty : {"setoption EvalFile <empty>", "setoption name EvalFile value"}) {
    EngineProcess engine;
    Start(engine);
    EXPECT_EQ(engine.reply("setoption EvalFile " + path), Lines{});
    // Shows that the other network was really in use; without this the last check would also pass
    // if the file had never been loaded.
    EXPECT_EQ(engine.reply("score"), Lines{otherScore});
    EXPECT_EQ(engine.reply(empty), Lines{}) << empty;
    EXPECT_EQ(engine.reply("score"), Lines{builtInScore}) << empty;
  }
}

TEST_F(EvalFileTest, ABrokenFileIsRefusedWithOneLineAndTheNetworkInUseStays) {
  const std::vector<std::uint8_t> good = SerializeNetwork(*other);
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> breakIt;
    const char* reason;
  };
  // The three cases that change the header reseal the bytes, so that the checksum is not what gets
  // them refused. The checksum case flips one bit and does not reseal. The two size cases do not
  // reseal either, yet must be refused for their size.
  const Case cases[] = {
      {"truncated", [](auto& bytes) { bytes.resize(bytes.size() - 100); }, "not the size of a network"},
      {"too long", [](auto& bytes) { bytes.resize(bytes.size() + 100); }, "not the size of a network"},
      {"not a network", [](auto& bytes) { bytes[1] = 'X'; Reseal(bytes); }, "not a network file"},
      {"another version", [](auto& bytes) { PutU32(bytes, 4, 2); Reseal(bytes); }, "a network of another version"},
      {"another shape", [](auto& bytes) { PutU32(bytes, 8, 1); Reseal(bytes); }, "a network of another shape"},
      {"a bad checksum", [](auto& bytes) { bytes[5000] ^= 4; }, "a network whose checksum does not match"},
  };
  const std::string otherPath = Write("other.nnue", good);
  EngineProcess engine;
  Start(engine);
  // The first round refuses files while the built-in network is in use, the second while the other
  // one is, so falling back to the built-in network after a refusal would fail the second round.
  // One engine goes through both rounds, so a refusal must not disturb the next load either.
  for (const bool afterAnother : {false, true}) {
    if (afterAnother) {
      ASSERT_EQ(engine.reply("setoption name EvalFile value " + otherPath), Lines{});
    }
    const std::string& inUse = afterAnother ? otherScore : builtInScore;
    for (const Case& c : cases) {
      // Each case damages a new copy, so the damage does not add up from case to case.
      std::vector<std::uint8_t> bytes = good;
      c.breakIt(bytes);
      const std::string path = Write("broken.nnue", bytes);
      EXPECT_EQ(engine.reply("setoption name EvalFile value " + path),
                Lines{"EvalFile " + path + " is " + c.reason + ", the network in use stays"})
          << c.what;
      // The score is asked after each refusal, so a network changed by a half-finished load shows
      // at the case that caused it.
      EXPECT_EQ(engine.reply("score"), Lines{inUse}) << c.what;
    }
    const std::string missing = (folder / "missing.nnue").string();
    EXPECT_EQ(engine.reply("setoption EvalFile " + missing),
              Lines{"EvalFile " + missing + " is not a file that can be read, the network in use stays"});
    EXPECT_EQ(engine.reply("score"), Lines{inUse});
  }
}

TEST_F(EvalFileTest, UciHearsTheRefusalAsAnInfoString) {
  const std::string missing = (folder / "missing.nnue").string();
  EngineProcess engine;
  Start(engine, true);
  // The same sentence as in UCCI, with "info string " in front.
  EXPECT_EQ(engine.reply("setoption name EvalFile value " + missing),
            Lines{"info string EvalFile " + missing + " is not a file that can be read, the network in use stays"});
}

TEST_F(EvalFileTest, AFileSetDuringASearchIsLoadedWhenTheSearchEnds) {
  const std::string path = Write("other.nnue", SerializeNetwork(*other));
  EngineProcess engine;
  Start(engine);
  // An infinite search goes on until "stop", so the option and "score" both arrive while it runs.
  engine.send("go infinite");
  engine.send("setoption EvalFile " + path);
  engine.send("score");
  // Among the search's lines.
  const Lines lines = engine.readUntil("info score ", 10000);
  ASSERT_FALSE(lines.empty());
  // The option was sent before "score", yet the answer still comes from the built-in network: the
  // file is waiting.
  EXPECT_EQ(lines.back(), builtInScore);
  engine.send("stop");
  // Reading through "bestmove" takes in the rest of the search's output, which would otherwise
  // land in the reply below.
  engine.readUntil("bestmove", 10000);
  EXPECT_EQ(engine.reply("score"), Lines{otherScore});
}

}  // namespace
