/*
 * Reads the training command's arguments, loads the records into a training and a validation set,
 * and runs epochs until the asked total is reached. The state that TrainEpoch advances is either
 * fresh from the seed or filled from a checkpoint, and its count of finished epochs steers the
 * loop. After each epoch the validation loss is measured, then the checkpoint and the quantised
 * network are written through ReplaceFile. Bad arguments end with status 2 before any file is
 * read; later faults end with status 1.
 */
#include "tools/train.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <memory>

#include "eval/network/network_file.h"
#include "platform/clock.h"
#include "platform/output.h"
#include "tools/number_argument.h"
#include "tools/replace_file.h"
#include "tools/trainer.h"
#include "tools/training_checkpoint.h"
#include "tools/training_set.h"

namespace {

// One limit for the parser, its fault text and the usage text.
constexpr int MaxTrainThreads = 256;

// The whole numbers are long because ReadWholeNumber fills a long; those the trainer or loader
// takes as int are narrowed after their range is checked.
struct TrainCommand {
  std::vector<std::string> data;
  std::string output = "zelka.nnue";
  std::string checkpoint;  // the output's name and ".checkpoint" when not given
  bool resume = false;
  long epochs = 10;
  long dropEpoch = -1;  // -1: the last quarter of the epochs
  long validationPercent = 2;
  std::uint64_t seed = 1;
  TrainerSettings settings;
};

int Usage(const std::string& fault) {
  std::fprintf(stderr, "zelka train: %s\nusage: zelka %s\n%s", fault.c_str(), TrainSynopsis, TrainArguments().c_str());
  return 2;
}

// For faults met once the arguments are accepted: one line without the usage text, and status 1
// instead of 2.
int Failure(const std::string& fault) {
  std::fprintf(stderr, "zelka train: %s\n", fault.c_str());
  return 1;
}

// ReadWholeNumber for an int field. The callers' limits must fit an int for the cast to keep the
// value, and `number` is overwritten even when the text is refused.
bool ReadWhole(const char* text, long min, long max, int& number) {
  long value = 0;
  const bool good = ReadWholeNumber(text, min, max, value);
  number = static_cast<int>(value);
  return good;
}

// The whole text must be one finite number within min..max, both included: "0.75x" stops at the x
// and is refused, as are "nan", "inf" and an empty text. errno is cleared first because strtod
// only sets it on a range error.
bool ReadReal(const char* text, double min, double max, double& number) {
  char* end = nullptr;
  errno = 0;
  number = std::strtod(text, &end);
  return end != text && *end == '\0' && errno == 0 && std::isfinite(number) && number >= min && number <= max;
}

// The first character must be a digit because strtoull would also take blanks and a sign, and
// would turn "-1" into 18446744073709551615. A number above that limit is caught by errno.
bool ReadSeed(const char* text, std::uint64_t& seed) {
  char* end = nullptr;
  errno = 0;
  seed = std::strtoull(text, &end, 10);
  return *text >= '0' && *text <= '9' && *end == '\0' && errno == 0;
}

// Keeps empty names, so "a,,b" gives "a", "" and "b" and an empty list gives one empty name;
// ParseCommand refuses them.
std::vector<std::string> SplitNames(const std::string& list) {
  std::vector<std::string> names;
  std::size_t start = 0;
  for (std::size_t comma; (comma = list.find(',', start)) != std::string::npos; start = comma + 1)
    names.push_back(list.substr(start, comma - start));
  names.push_back(list.substr(start));
  return names;
}

// The command's words, or the fault that refuses them (empty for a request
// for help).
bool ParseCommand(int argc, char** argv, TrainCommand& command, std::string& fault) {
  // Words 0 and 1 are the program and the tool's name. --resume and the help words are handled
  // first since they take no value; every other word consumes the one after it. A repeated option
  // replaces its earlier value.
  for (int i = 2; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--resume") {
      command.resume = true;
      continue;
    }
    if (word == "-h" || word == "--help") {
      fault.clear();
      return false;
    }
    if (i + 1 == argc) {
      fault = word.rfind("--", 0) == 0 ? word + " needs a value" : "unexpected \"" + word + "\"";
      return false;
    }
    const char* value = argv[++i];
    double real = 0;
    bool good = true;
    if (word == "--data") {
      command.data = SplitNames(value);
      for (const std::string& name : command.data) good = good && !name.empty();
      if (!good) fault = "--data takes file names separated by commas";
    } else if (word == "--output" || word == "--checkpoint") {
      // An empty name is refused here, so that an empty checkpoint name after the loop can only
      // mean that none was given.
      good = *value != '\0';
      (word == "--output" ? command.output : command.checkpoint) = value;
      if (!good) fault = word + " takes a file name";
    } else if (word == "--epochs") {
      good = ReadWholeNumber(value, 1, 100000, command.epochs);
      if (!good) fault = "--epochs takes a whole number from 1 to 100000";
    } else if (word == "--drop-epoch") {
      good = ReadWholeNumber(value, 0, 100000, command.dropEpoch);
      if (!good) fault = "--drop-epoch takes a whole number from 0 (no drop) to 100000";
    } else if (word == "--batch") {
      good = ReadWhole(value, 1, 1 << 20, command.settings.batchSize);
      if (!good) fault = "--batch takes a whole number from 1 to 1048576";
    } else if (word == "--rate") {
      // ReadReal's range includes its lower limit, so a rate of 0 needs a test of its own.
      good = ReadReal(value, 0, 1, real) && real > 0;
      command.settings.learningRate = real;
      if (!good) fault = "--rate takes a number above 0 and at most 1";
    } else if (word == "--lambda") {
      good = ReadReal(value, 0, 1, command.settings.loss.lambda);
      if (!good) fault = "--lambda takes a number from 0 to 1";
    } else if (word == "--scale") {
      good = ReadReal(value, 1, 100000, command.settings.loss.scale);
      if (!good) fault = "--scale takes a number from 1 to 100000";
    } else if (word == "--validation") {
      good = ReadWholeNumber(value, 1, 50, command.validationPercent);
      if (!good) fault = "--validation takes a whole percentage from 1 to 50";
    } else if (word == "--threads") {
      good = ReadWhole(value, 1, MaxTrainThreads, command.settings.threads);
      if (!good) fault = "--threads takes a whole number from 1 to " + std::to_string(MaxTrainThreads);
    } else if (word == "--seed") {
      good = ReadSeed(value, command.seed);
      if (!good) fault = "--seed takes a whole number from 0 to 18446744073709551615";
    } else {
      fault = "unknown argument \"" + word + "\"";
      return false;
    }
    if (!good) return false;
  }
  if (command.data.empty()) {
    fault = "--data is needed";
    return false;
  }
  // Settled after the loop, because --output may come after --checkpoint or not at all.
  if (command.checkpoint.empty()) command.checkpoint = command.output + ".checkpoint";
  // Both files are written every epoch, so with one name the network would replace the checkpoint.
  if (command.checkpoint == command.output) {
    fault = "--checkpoint and --output name the same file";
    return false;
  }
  // With 10 epochs this gives 10 - 2 + 1 = 9, so epochs 9 and 10 run at the lower rate; with 4 it
  // gives 4, and below 4 there is no drop. A given 0 is not negative and stays 0.
  if (command.dropEpoch < 0) command.dropEpoch = command.epochs >= 4 ? command.epochs - command.epochs / 4 + 1 : 0;
  command.settings.dropEpoch = static_cast<int>(command.dropEpoch);
  return true;
}

// Every record of the command's files, or the fault that stops the run.
bool LoadData(const TrainCommand& command, TrainingSet& set, std::string& fault) {
  // Room for every record at once: growing by doubling would need up to
  // three times the data's memory while it copies.
  std::uintmax_t bytes = 0;
  // A size that cannot be read only makes the reservation smaller; whether the file can be used is
  // settled by LoadTrainingFile below.
  for (const std::string& name : command.data) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(name, error);
    if (!error) bytes += size;
  }
  const auto records = static_cast<std::size_t>(bytes / TrainingRecordBytes);
  set.training.reserve(records);
  // One percent more than asked for, since a choice by hash hits the percentage only roughly:
  // 1000000 records at 2 percent get room for 10000 * 3 = 30000, where about 20000 are expected.
  set.validation.reserve(records / 100 * static_cast<std::size_t>(command.validationPercent + 1));
  for (const std::string& name : command.data) {
    int cutBytes = 0;
    if (!LoadTrainingFile(name, static_cast<int>(command.validationPercent), set, fault, cutBytes)) return false;
    if (cutBytes > 0) WriteLine("train: %s ends in %d bytes of a cut record, left out", name.c_str(), cutBytes);
  }
  // MeanLoss gives 0 for an empty set, which would read as a perfect validation loss.
  if (set.training.empty() || set.validation.empty()) {
    fault = "too few positions: none to " + std::string(set.training.empty() ? "train on" : "validate on");
    return false;
  }
  // TrainEpoch shuffles 32-bit record numbers, so only the training set has this limit.
  if (set.training.size() > UINT32_MAX) {
    fault = "more than 4294967295 positions";
    return false;
  }
  return true;
}

// Quantises into a separate heap object; the float network that training goes on with is not
// altered.
bool WriteNetwork(const FloatNetwork& network, const std::string& path) {
  const auto weights = std::make_unique<NetworkWeights>();
  QuantiseNetwork(network, *weights);
  return ReplaceFile(path, SerializeNetwork(*weights));
}

}  // namespace

std::string TrainArguments() {
  // Apart from the thread limit, the defaults and the record size are spelled out by hand, so a
  // change to a default in TrainCommand or TrainerSettings must be repeated here.
  return "  --data FILE[,FILE...]  training records (docs/training_data.md), all held in memory, 36 bytes a position\n"
         "  --output FILE          the network file, written after every epoch (default zelka.nnue)\n"
         "  --checkpoint FILE      the float weights, Adam's moments and the epoch, written after every epoch\n"
         "                         (default the output's name and .checkpoint)\n"
         "  --resume               go on from the checkpoint, with the same data and arguments\n"
         "  --epochs N             passes over the data, default 10\n"
         "  --batch N              positions a step, default 16384\n"
         "  --rate X               Adam's learning rate, default 0.001\n"
         "  --drop-epoch N         from this epoch on the rate is a tenth; 0 never; default the last quarter\n"
         "  --lambda X             the search score's share of the target, the game result's the rest, default 0.75\n"
         "  --scale K              the sigmoid's scale in the engine's units, default 300\n"
         "  --validation P         percent of the positions held out (by a hash of each record), default 2\n"
         "  --threads N            threads, 1 to " + std::to_string(MaxTrainThreads) + ", default 1; the network depends on N\n"
         "  --seed N               the initial weights and the shuffles, default 1\n"
         "  The loss is (sigmoid(prediction/K) - lambda*sigmoid(score/K) - (1-lambda)*result)^2, Adam on batches,\n"
         "  only the active inputs' rows stepped; the network starts with input weights uniform in +-0.1, hidden\n"
         "  biases 0.25 and output weights uniform in +-1/sqrt(512). docs/training.md has the details.\n";
}

int RunTrainTool(int argc, char** argv) {
  TrainCommand command;
  std::string fault;
  if (!ParseCommand(argc, argv, command, fault)) {
    // An empty fault is ParseCommand's sign for a help request, which prints to standard output
    // and succeeds.
    if (!fault.empty()) return Usage(fault);
    std::printf("usage: zelka %s\n%s", TrainSynopsis, TrainArguments().c_str());
    return 0;
  }

  TrainingSet set;
  if (!LoadData(command, set, fault)) return Failure(fault);

  TrainingState state = StartTraining(command.seed);
  if (command.resume) {
    std::vector<std::uint8_t> saved;
    if (!ReadWholeFile(command.checkpoint, saved)) return Failure("cannot read the checkpoint " + command.checkpoint);
    // The parser's fault is worded to complete the phrase "FILE is ...".
    if (!ParseCheckpoint(saved, state, fault)) return Failure(command.checkpoint + " is " + fault);
    // TrainEpoch draws its shuffles from the seed in the state, so a different --seed would have
    // no effect on the resumed run; it is refused instead.
    if (state.seed != command.seed)
      return Failure("the checkpoint " + command.checkpoint + " was made with --seed " + std::to_string(state.seed));
  }

  const int threads = command.settings.threads;
  // Both sets' records plus the 4-byte shuffle number of each training position; the network, the
  // moments and the gradient buffers are not counted. At 36 bytes a record, 1000000 training
  // positions come to 40000000 bytes, or 38.1 MB.
  const double megabytes =
      static_cast<double>((set.training.size() + set.validation.size()) * TrainingRecordBytes +
                          set.training.size() * sizeof(std::uint32_t)) / (1 << 20);
  WriteLine("train: %zu positions, %zu of them held out, %.1f MB in memory; %d thread%s, seed %llu", set.training.size() +
            set.validation.size(), set.validation.size(), megabytes, threads, threads > 1 ? "s" : "",
            static_cast<unsigned long long>(command.seed));
  // The loss before any step, as a baseline for the epochs that follow.
  if (state.epochsDone == 0)
    WriteLine("epoch 0  validation loss %.6f", MeanLoss(state.network, set.validation, command.settings.loss, threads));
  else
    WriteLine("resumed after epoch %d", state.epochsDone);

  // Kept to tell after the loop whether any epoch ran.
  const int firstEpoch = state.epochsDone;
  // --epochs is the total, not an addition: a checkpoint of 6 epochs resumed with --epochs 10 runs
  // 4 more.
  while (state.epochsDone < command.epochs) {
    const std::int32_t start = ProcessClockMilliseconds();
    const double trainingLoss = TrainEpoch(state, set.training, command.settings);
    const std::int32_t trained = ProcessClockMilliseconds();
    const double validationLoss = MeanLoss(state.network, set.validation, command.settings.loss, threads);
    // The checkpoint goes first: if the run stops before the network is written, --resume still
    // has the finished epoch and can write the network from it.
    if (!ReplaceFile(command.checkpoint, SerializeCheckpoint(state)))
      return Failure("cannot write the checkpoint " + command.checkpoint);
    if (!WriteNetwork(state.network, command.output)) return Failure("cannot write the network " + command.output);
    const double seconds = (ProcessClockMilliseconds() - start) / 1000.0;
    // Counts training time only, while `seconds` also covers validation and both files. 500000
    // positions in 2500 ms give 200000 a second; the floor of 1 ms avoids a division by zero on
    // tiny sets.
    const double rate = static_cast<double>(set.training.size()) * 1000.0 / std::max(1, trained - start);
    WriteLine("epoch %d/%ld  training loss %.6f  validation loss %.6f  positions/s %.0f  time %.1f s", state.epochsDone,
              command.epochs, trainingLoss, validationLoss, rate, seconds);
  }
  // A resumed run that had no epoch left still leaves its network.
  if (state.epochsDone == firstEpoch && !WriteNetwork(state.network, command.output))
    return Failure("cannot write the network " + command.output);
  WriteLine("train: network %s after %d epochs", command.output.c_str(), state.epochsDone);
  return 0;
}
