// zelka train: the trainer learns a known target on a small fixture, its
// network file holds the float network's integers, the same seed gives the
// same bytes, a resumed run is the uncut one, and bad input is refused.

#include "tools/train.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "board/fen.h"
#include "eval/network/network_file.h"
#include "position_checks.h"
#include "tools/float_network.h"
#include "tools/task_threads.h"
#include "tools/trainer.h"
#include "tools/training_random.h"
#include "tools/training_set.h"

namespace {

using Strings = std::vector<std::string>;

// Ranks run from Black's back rank down to Red's, lower case for Black and capitals for Red, which
// is the order and lettering of a FEN, so RandomThinning can copy the letters straight out.
constexpr const char* StartBoard[10] = {"rnbakabnr", ".........", ".c.....c.", "p.p.p.p.p", ".........",
                                        ".........", "P.P.P.P.P", ".C.....C.", ".........", "RNBAKABNR"};

// Setting bit 0x20 folds capitals to lower case, so both sides' pieces weigh the same. The King
// falls to the default of 0, since both Kings stay on the board and would cancel out.
int PieceWorth(char letter) {
  switch (letter | 0x20) {
    case 'r': return 200;
    case 'c': return 100;
    case 'n': return 90;
    case 'p': return 20;
    case 'a': case 'b': return 20;
    default: return 0;
  }
}

// A FEN of the start position with each piece gone at random, but the Kings
// and the Pawns between them, which keep the Kings from facing each other.
std::string RandomThinning(TrainingRandom& random, bool blackToMove, int& redMaterial) {
  std::string fen;
  redMaterial = 0;
  for (int rank = 0; rank < 10; ++rank) {
    int empty = 0;
    for (int file = 0; file < 9; ++file) {
      char letter = StartBoard[rank][file];
      // File 4 holds only the Kings and the two middle Pawns, so sparing it keeps exactly those.
      // The other pieces go 45 times in 100; the tests stop short, so empty points and file 4 draw
      // no random number.
      if (letter != '.' && file != 4 && random.Below(100) < 45) letter = '.';
      if (letter == '.') {
        ++empty;
        continue;
      }
      // A run of empty points becomes one digit, at most 9: "rnbakabnr" without its first n and b
      // is written "r2akabnr", and a bare rank "9". The count restarts at each piece, and the run
      // that reaches the edge is written after the loop.
      if (empty > 0) fen += static_cast<char>('0' + empty);
      empty = 0;
      fen += letter;
      // Capitals sort before 'a' in ASCII, so this adds Red's pieces and takes Black's away.
      redMaterial += letter < 'a' ? PieceWorth(letter) : -PieceWorth(letter);
    }
    if (empty > 0) fen += static_cast<char>('0' + empty);
    if (rank < 9) fen += '/';
  }
  return fen + (blackToMove ? " b" : " w");
}

// Records whose score is the material balance for the side to move, the
// result a draw: a target that one layer of piece-square weights can learn.
std::vector<TrainingRecord> MaterialRecords(int count, std::uint64_t seed) {
  TrainingRandom random{seed};
  std::vector<TrainingRecord> records;
  for (int i = 0; i < count; ++i) {
    const bool blackToMove = random.Below(2) == 1;
    int redMaterial = 0;
    const std::string fen = RandomThinning(random, blackToMove, redMaterial);
    Position pos;
    EXPECT_TRUE(ReadFen(pos, fen.c_str())) << fen;
    // The balance is counted for Red and turned round for Black: with Red a Rook up (200), the
    // label is 200 with Red to move and -200 with Black to move.
    records.push_back(EncodeRecord(pos, blackToMove ? -redMaterial : redMaterial, GameResult::Drawn));
  }
  return records;
}

Position PositionOf(const char* fen) {
  Position pos;
  // A function that returns a value cannot use ASSERT_TRUE, which returns nothing; a bad FEN is
  // therefore reported here and the caller goes on.
  EXPECT_TRUE(ReadFen(pos, fen)) << fen;
  return pos;
}

// The integer score of layout.h on the quantised weights.
double IntegerScore(const NetworkWeights& weights, const Position& pos) {
  // Plain loops over the file's integers, to compare with FloatNetworkScore. The hidden layer is
  // summed twice, from the side to move's inputs and then from the other side's, and each half has
  // its own stretch of NetworkHidden output weights.
  const ActiveInputs inputs = InputsOf(pos);
  double sum = weights.outputBias;
  for (int half = 0; half < 2; ++half) {
    for (int j = 0; j < NetworkHidden; ++j) {
      int hidden = weights.inputBias[j];
      for (int i = 0; i < inputs.count; ++i)
        hidden += weights.inputWeights[(half == 0 ? inputs.us[i] : inputs.them[i]) * NetworkHidden + j];
      // The clamp to 0..InputQuantum is the float network's range of 0 to 1 on the integer grid.
      sum += weights.outputWeights[half * NetworkHidden + j] * std::clamp(hidden, 0, InputQuantum);
    }
  }
  // Each product carries both quanta, and so must the output bias, as it is added unscaled;
  // dividing by both takes them out. The sum is a double, so nothing is cut off here.
  return sum * OutputScale / (InputQuantum * OutputQuantum);
}

TEST(Trainer, LearnsTheMaterialBalanceOfASmallFixture) {
  InitTestTables();
  // Different seeds, so the loss is measured on records drawn apart from those trained on.
  const std::vector<TrainingRecord> training = MaterialRecords(3000, 1), validation = MaterialRecords(300, 2);
  TrainerSettings settings;
  settings.loss.lambda = 1;
  settings.batchSize = 64;
  settings.learningRate = 0.002;
  TrainingState state = StartTraining(7);
  const double before = MeanLoss(state.network, validation, settings.loss, 1);
  for (int epoch = 0; epoch < 6; ++epoch) TrainEpoch(state, training, settings);
  const double after = MeanLoss(state.network, validation, settings.loss, 1);
  // The bound is relative to the untrained network: a starting loss of 0.02 would have to fall
  // below 0.001.
  EXPECT_LT(after, before / 20) << "from " << before;

  // A Rook more for the side to move is about 200 more, whichever side moves.
  const Position even = PositionOf("4k4/9/9/4p4/9/9/4P4/9/9/4K4 w");
  const Position redRook = PositionOf("4k4/9/9/4p4/9/9/4P4/9/9/R3K4 w");
  const Position blackRook = PositionOf("r3k4/9/9/4p4/9/9/4P4/9/9/4K4 b");
  // The positions share Kings and Pawns, so the difference is the Rook's alone. Black's Rook comes
  // with Black to move: a network that credited Red instead of the side to move would show a loss
  // there. The band is 200 give or take a fifth.
  for (const Position* rookUp : {&redRook, &blackRook}) {
    const int gain = FloatNetworkScore(state.network, *rookUp) - FloatNetworkScore(state.network, even);
    EXPECT_GT(gain, 160);
    EXPECT_LT(gain, 240);
  }

  // Its integers score as it does, within the rounding of the file's quanta
  // (an output weight's 1/64 is the coarsest: about 10 here).
  const auto weights = std::make_unique<NetworkWeights>();
  QuantiseNetwork(state.network, *weights);
  for (const Position* pos : {&even, &redRook, &blackRook})
    EXPECT_NEAR(IntegerScore(*weights, *pos), FloatNetworkScore(state.network, *pos), 16);
}

TEST(Trainer, TheNetworkFileHoldsTheFloatNetworksIntegers) {
  InitTestTables();
  FloatNetwork network = InitialNetwork(3);
  // Beyond what an int16 holds: clamped, not wrapped round.
  network.Row(0)[0] = 1000;
  network.parameters[OutputOffset] = -1000;
  const auto weights = std::make_unique<NetworkWeights>();
  QuantiseNetwork(network, *weights);
  EXPECT_EQ(weights->inputWeights[0], 32767);
  // At 64 steps to the unit, -1000 becomes -64000; wrapped to 16 bits it would read 1536, a weight
  // of the wrong sign.
  EXPECT_EQ(weights->outputWeights[0], -32768);

  // Weights on the integers' grid, so that only the sums' rounding is left
  // between the two scores.
  network = InitialNetwork(3);
  network.parameters[OutputBiasIndex] = 0.3f;
  for (std::size_t i = 0; i < ParameterCount; ++i) {
    // Input weights and biases come first, then output weights, then the output bias. An output
    // weight of 0.3 is 19.2 steps of 1/64 and is moved to 19, or 0.296875. For the bias, 0.3 times
    // 1e9 is beyond where floats have fractions, so rounding leaves it as it was.
    const float quantum = i < OutputOffset ? InputQuantum : i < OutputBiasIndex ? OutputQuantum : 1e9f;
    network.parameters[i] = std::nearbyint(network.parameters[i] * quantum) / quantum;
  }
  QuantiseNetwork(network, *weights);
  const std::vector<std::uint8_t> bytes = SerializeNetwork(*weights);
  const auto read = std::make_unique<NetworkWeights>();
  // The scores below use the weights read back, so they check the writing and the reading along
  // with the quantising.
  ASSERT_EQ(ParseNetwork(bytes.data(), bytes.size(), *read), NetworkFileFault::None);
  for (const char* fen : {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w",
                          "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR b",
                          "3ak4/4a4/4b4/9/9/1r7/9/4B4/4A4/3AK1R2 w"}) {
    const Position pos = PositionOf(fen);
    EXPECT_NEAR(IntegerScore(*read, pos), FloatNetworkScore(network, pos), 1.0) << fen;
  }
}

// Gives each test its own directory and a file of 1200 records, and runs the tool through
// RunTrainTool as a command line would. The process id in the directory's name keeps test
// processes running side by side apart.
class TrainTool : public testing::Test {
 protected:
  void SetUp() override {
    InitTestTables();
    directory = std::filesystem::temp_directory_path() / ("zelka-train-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    data = Path("data.bin");
    WriteRecords(data, MaterialRecords(1200, 5));
  }
  void TearDown() override { std::filesystem::remove_all(directory); }

  std::string Path(const std::string& name) const { return (directory / name).string(); }
  // Records stand back to back with no header, so record n starts at byte n * TrainingRecordBytes.
  static void WriteRecords(const std::string& path, const std::vector<TrainingRecord>& records, int extraBytes = 0) {
    std::ofstream file(path, std::ios::binary);
    for (const TrainingRecord& record : records)
      file.write(reinterpret_cast<const char*>(record.data()), TrainingRecordBytes);
    file << std::string(static_cast<std::size_t>(extraBytes), '\0');
  }
  // A file that cannot be opened reads as an empty string, so two missing files compare equal;
  // check the size where that matters.
  static std::string Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // Runs the tool in this process; its standard error goes to `errors`.
  int Run(Strings arguments) {
    arguments.insert(arguments.begin(), {"zelka", "train"});
    std::vector<char*> argv;
    // The pointers reach into the strings of `arguments`, so they are taken only after the insert,
    // which moves those strings.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    testing::internal::CaptureStderr();
    const int status = RunTrainTool(static_cast<int>(argv.size()), argv.data());
    // Each run replaces `errors`, so look at it before the next one.
    errors = testing::internal::GetCapturedStderr();
    return status;
  }
  // A short run of the fixture with two threads.
  int Train(const std::string& output, Strings more = {}) {
    Strings arguments = {"--data", data, "--output", output, "--batch", "100", "--validation", "10", "--threads", "2"};
    // The caller's options follow the fixed ones; without --epochs or --seed the tool's own
    // defaults hold.
    arguments.insert(arguments.end(), more.begin(), more.end());
    return Run(arguments);
  }

  std::filesystem::path directory;
  std::string data;
  std::string errors;
};

TEST_F(TrainTool, ThreadsGiveTheSameBytesForTheSameSeed) {
  ASSERT_EQ(Train(Path("a.nnue"), {"--epochs", "2", "--seed", "9"}), 0) << errors;
  ASSERT_EQ(Train(Path("b.nnue"), {"--epochs", "2", "--seed", "9"}), 0) << errors;
  ASSERT_EQ(Train(Path("c.nnue"), {"--epochs", "2", "--seed", "10"}), 0) << errors;
  // The bytes must not depend on how the two threads were scheduled. The size check makes sure a
  // real file is compared, the checkpoints cover the state a resume starts from, and the third
  // seed shows that the seed has an effect.
  const std::string a = Read(Path("a.nnue"));
  EXPECT_EQ(a.size(), NetworkFileBytes);
  EXPECT_EQ(a, Read(Path("b.nnue")));
  EXPECT_EQ(Read(Path("a.nnue.checkpoint")), Read(Path("b.nnue.checkpoint")));
  EXPECT_NE(a, Read(Path("c.nnue")));
}

TEST_F(TrainTool, AResumedRunIsTheUncutOne) {
  ASSERT_EQ(Train(Path("whole.nnue"), {"--epochs", "3", "--drop-epoch", "3"}), 0) << errors;
  // --epochs is the total, not an addition: one epoch and a resume to 3 must equal 3 in one go.
  // --drop-epoch is the same in all the runs, as it is part of what is compared.
  ASSERT_EQ(Train(Path("cut.nnue"), {"--epochs", "1", "--drop-epoch", "3"}), 0) << errors;
  // Shows that the cut run really stopped early, so the equality below is the resume's work.
  EXPECT_NE(Read(Path("whole.nnue")), Read(Path("cut.nnue")));
  ASSERT_EQ(Train(Path("cut.nnue"), {"--epochs", "3", "--drop-epoch", "3", "--resume"}), 0) << errors;
  EXPECT_EQ(Read(Path("whole.nnue")), Read(Path("cut.nnue")));
  EXPECT_EQ(Read(Path("whole.nnue.checkpoint")), Read(Path("cut.nnue.checkpoint")));
}

TEST_F(TrainTool, RefusesBadArguments) {
  // Several cases are aimed at easy slips in parsing: "2x" starts as a good number, "nan" is false
  // in every comparison with a bound, "-1" is accepted and wrapped by strtoull, and
  // 18446744073709551616 is 2^64, one more than 64 bits hold. An output and checkpoint of one name
  // would overwrite each other.
  const Strings cases[] = {
      {},
      {"--data"},
      {"--data", ""},
      {"--data", "a,,b"},
      {"--data", "x", "--epochs", "0"},
      {"--data", "x", "--epochs", "2x"},
      {"--data", "x", "--threads", "0"},
      {"--data", "x", "--threads", "257"},
      {"--data", "x", "--batch", "0"},
      {"--data", "x", "--rate", "0"},
      {"--data", "x", "--rate", "nan"},
      {"--data", "x", "--lambda", "1.5"},
      {"--data", "x", "--scale", "0"},
      {"--data", "x", "--validation", "0"},
      {"--data", "x", "--seed", "-1"},
      {"--data", "x", "--seed", "18446744073709551616"},
      {"--data", "x", "--output", "n", "--checkpoint", "n"},
      {"--data", "x", "--depth", "3"},
      {"--data", "x", "extra"},
  };
  for (const Strings& arguments : cases) {
    std::string text;
    for (const std::string& word : arguments) text += word + " ";
    // Status 2 is for a bad command line, 1 for data or checkpoints that fail.
    EXPECT_EQ(Run(arguments), 2) << text;
    EXPECT_NE(errors.find("usage: zelka train"), std::string::npos) << text;
  }
}

// A request for help is answered with the usage, and no refusal, wherever
// it stands; a rate as small as it may be is taken.
TEST_F(TrainTool, AnswersHelpAndTakesATinyRate) {
  for (const Strings& arguments : {Strings{"--help"}, Strings{"--data", "x", "-h"}}) {
    // GoogleTest allows one capture of a stream at a time, so each turn starts its own and
    // collects it before the next.
    testing::internal::CaptureStdout();
    EXPECT_EQ(Run(arguments), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("usage: zelka train"), std::string::npos);
    EXPECT_EQ(errors, "");
  }
  EXPECT_EQ(Train(Path("slow.nnue"), {"--epochs", "1", "--rate", "0.000000001"}), 0) << errors;
}

TEST_F(TrainTool, RefusesDataAndCheckpointsThatAreNot) {
  std::vector<TrainingRecord> broken = MaterialRecords(10, 3);
  broken[4][28] = 2;  // no side to move
  WriteRecords(Path("broken.bin"), broken);
  const std::string output = Path("n.nnue");
  EXPECT_EQ(Run({"--data", Path("missing.bin"), "--output", output}), 1);
  // The sound file comes first with its 1200 records, yet the fault is reported as record 4: the
  // count starts at 0 and anew in each file.
  EXPECT_EQ(Run({"--data", data + "," + Path("broken.bin"), "--output", output}), 1);
  EXPECT_NE(errors.find("at record 4"), std::string::npos) << errors;
  EXPECT_EQ(Train(output, {"--resume"}), 1);  // no checkpoint yet
  // None of the refused runs may leave a network behind.
  EXPECT_FALSE(std::filesystem::exists(output));

  ASSERT_EQ(Train(output, {"--epochs", "1", "--seed", "4"}), 0) << errors;
  // A resume under another seed would be no continuation of the first run, so it is refused, and
  // the message names the seed that fits.
  EXPECT_EQ(Train(output, {"--epochs", "2", "--seed", "5", "--resume"}), 1);
  EXPECT_NE(errors.find("--seed 4"), std::string::npos) << errors;
  std::string checkpoint = Read(output + ".checkpoint");
  // One flipped bit, with the right seed this time, so the checksum is what must catch it.
  checkpoint[100] ^= 1;
  // The unnamed stream closes at the end of the statement, so the changed bytes are on disk before
  // the next run reads them.
  std::ofstream(output + ".checkpoint", std::ios::binary) << checkpoint;
  EXPECT_EQ(Train(output, {"--epochs", "2", "--seed", "4", "--resume"}), 1);
  EXPECT_NE(errors.find("checksum"), std::string::npos) << errors;
}

TEST(TaskThreads, RunEveryIndexOnceAndReturnWhenAllAreDone) {
  for (const int count : {1, 2, 5}) {
    TaskThreads threads;
    StartTaskThreads(threads, count);
    std::vector<int> runs(static_cast<std::size_t>(count));
    for (int task = 1; task <= 300; ++task) {
      // Each index writes only its own counter, so the counters need no lock. `work` lives for one
      // turn and the counters are read right after it, so RunTask may return only when every
      // thread has finished.
      auto work = [&runs](int index) { ++runs[index]; };
      RunTask(threads, work);
      // After task 7 each counter must be 7: a lower one means a missed run, a higher one a double
      // run.
      for (int index = 0; index < count; ++index) ASSERT_EQ(runs[index], task) << count << " threads";
    }
    StopTaskThreads(threads);
  }
}

TEST(TrainingSet, LeavesOutACutLastRecordAndHoldsOutItsShare) {
  InitTestTables();
  const std::string path =
      (std::filesystem::temp_directory_path() / ("zelka-train-set-" + std::to_string(::getpid()))).string();
  const std::vector<TrainingRecord> records = MaterialRecords(2000, 8);
  {
    std::ofstream file(path, std::ios::binary);
    for (const TrainingRecord& record : records)
      file.write(reinterpret_cast<const char*>(record.data()), TrainingRecordBytes);
    // The block's end closes the file, so that the records and the 7 odd bytes are written out
    // before loading.
    file.write(reinterpret_cast<const char*>(records[0].data()), 7);
  }
  TrainingSet set;
  std::string fault;
  int cutBytes = 0;
  ASSERT_TRUE(LoadTrainingFile(path, 10, set, fault, cutBytes)) << fault;
  std::filesystem::remove(path);
  EXPECT_EQ(cutBytes, 7);
  // No whole record is lost or counted twice, and the 7 bytes make none.
  EXPECT_EQ(set.training.size() + set.validation.size(), records.size());
  // A tenth of 2000 is 200, but records are chosen one by one, so the share is only near that; 60
  // either way is over four standard deviations.
  EXPECT_GT(set.validation.size(), 140u);
  EXPECT_LT(set.validation.size(), 260u);
  // IsHeldOut is given the record and the share, not the place in the file, so the split can be
  // checked again here.
  for (const TrainingRecord& record : set.validation) EXPECT_TRUE(IsHeldOut(record, 10));
  for (const TrainingRecord& record : set.training) EXPECT_FALSE(IsHeldOut(record, 10));
}

}  // namespace
