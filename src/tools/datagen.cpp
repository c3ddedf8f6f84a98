/*
 * Plays self-play games on several threads and appends their training records to one file, a whole
 * game at a time. RunDatagenTool reads the options, counts the records the file already holds,
 * sets up the engine's tables and keys, and starts the threads on PlayGames, each with an engine
 * and hash table of its own. The threads claim game numbers from a shared DatagenRun, append under
 * its lock, and leave when Stopping sees a limit reached or a failure. The main thread meanwhile
 * sleeps and reports progress until the count of running threads is 0; then it joins them, closes
 * the file and turns the failure flags into the exit status.
 */
#include "tools/datagen.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "board/tables.h"
#include "board/zobrist.h"
#include "hash/tt.h"
#include "platform/clock.h"
#include "platform/output.h"
#include "platform/thread.h"
#include "search/limits.h"
#include "tools/self_play.h"

namespace {

struct DatagenOptions {
  std::string output;
  SelfPlaySettings play;
  // ReadOptions puts the processor count here, at most MaxDatagenThreads, before it looks at
  // --threads.
  int threads = 1;
  std::uint64_t seed = 1;
  std::uint64_t games = 0;      // games this run plays; 0 for no limit
  std::uint64_t positions = 0;  // stop once the file holds this many; 0 for no limit
  int progressSeconds = 5;      // between two progress lines
};

constexpr std::uint64_t DefaultNodes = 8000;
constexpr std::uint64_t MaxNodes = 100000000;
constexpr int MaxRandomPlies = 40;
constexpr int MaxDatagenThreads = 256;

// What the run's threads share: the counters are atomic, the file is
// written under the lock, the rest is set before the threads start.
struct DatagenRun {
  const DatagenOptions* options = nullptr;
  std::FILE* file = nullptr;
  NativeMonitor* lock = nullptr;
  // Goes into GameSeed beside the game's number, so a run that continues a longer file does not
  // ask for the same seeds again, and counts towards the --positions limit.
  std::uint64_t recordsBefore = 0;  // in the file when the run started
  // Each thread takes its next game number here, so no two threads play the same one. It also
  // counts numbers claimed but not played, so `games` is the number to report.
  std::atomic<std::uint64_t> nextGame{0};
  std::atomic<std::uint64_t> games{0};
  std::atomic<std::uint64_t> positions{0};
  std::atomic<std::uint64_t> results[3] = {};     // by GameResult
  std::atomic<std::uint64_t> ends[7] = {};        // by GameEnd
  // Raised by the main thread before each start and lowered by the thread as its last act; the
  // main thread waits for 0.
  std::atomic<int> running{0};
  std::atomic<bool> writeFailed{false};
  std::atomic<bool> noTable{false};               // a thread could not allocate its table
};

// Returns the exit status 2, so that a refusal can be written as `return Usage(...)`.
int Usage(const std::string& fault) {
  std::fprintf(stderr, "zelka datagen: %s\nusage: zelka %s\n%s", fault.c_str(), DatagenSynopsis,
               DatagenArguments().c_str());
  return 2;
}

// A whole number from min to max, or false.
bool ReadCount(const char* text, std::uint64_t min, std::uint64_t max, std::uint64_t& number) {
  // strtoull would skip leading blanks and accept a sign, turning "-1" into the largest value;
  // asking for a digit first refuses both, and the empty string too.
  if (text == nullptr || *text < '0' || *text > '9') return false;
  char* end = nullptr;
  // strtoull sets errno on overflow but does not clear it on success, so an old error would
  // otherwise refuse a good number.
  errno = 0;
  const unsigned long long value = std::strtoull(text, &end, 10);
  // The whole text must be the number: "12x" leaves `end` at the x and is refused. `number` is
  // untouched on any refusal.
  if (*end != '\0' || errno != 0 || value < min || value > max) return false;
  number = value;
  return true;
}

// Asked only between games, so a game once begun is played to its end. With --games 10 the numbers
// 0 to 9 are played, whichever threads claim them. The --positions limit can be passed by the rest
// of the last game and by games still in progress on other threads.
bool Stopping(const DatagenRun& run, std::uint64_t game) {
  const DatagenOptions& options = *run.options;
  if (run.writeFailed.load() || run.noTable.load()) return true;
  if (options.games > 0 && game >= options.games) return true;
  // The limit is on the whole file: with 900 records before and a limit of 1000, the run stops
  // after 100 new ones.
  return options.positions > 0 && run.recordsBefore + run.positions.load() >= options.positions;
}

// The lock covers both the write and the flush, so the records of two games never interleave, and
// an error that shows only when the buffer is written out is still charged to the game that caused
// it.
bool AppendGame(DatagenRun& run, const SelfPlayGame& game) {
  LockMonitor(run.lock);
  const std::size_t bytes = game.records.size() * TrainingRecordBytes;
  // A game without records counts as written: there is nothing to hand to fwrite.
  const bool written = bytes == 0 || (std::fwrite(game.records.data(), 1, bytes, run.file) == bytes &&
                                      std::fflush(run.file) == 0);
  UnlockMonitor(run.lock);
  return written;
}

// One thread's games, on an engine of its own, until the run stops.
void PlayGames(void* argument) {
  DatagenRun& run = *static_cast<DatagenRun*>(argument);
  const auto engine = std::make_unique<Engine>();
  if (!AllocateHash(engine->table)) {
    // Stopping reads this flag, so the other threads end after their current games, and the run
    // exits with status 1.
    run.noTable = true;
  } else {
    SelfPlayGame game;
    for (std::uint64_t index = run.nextGame++; !Stopping(run, index); index = run.nextGame++) {
      PlaySelfPlayGame(*engine, run.options->play, GameSeed(run.options->seed, run.recordsBefore, index), game);
      if (game.verdict.end == GameEnd::None) continue;  // the search gave no legal move: nothing kept
      if (!AppendGame(run, game)) {
        run.writeFailed = true;
        break;
      }
      // The totals grow only after the append succeeded, so they count what went into the file;
      // Stopping relies on this one for --positions.
      run.positions += game.records.size();
      ++run.results[static_cast<int>(game.verdict.result)];
      ++run.ends[static_cast<int>(game.verdict.end)];
      ++run.games;
    }
    FreeHash(engine->table);
  }
  // Every way out of the function passes here, the failed allocation and the failed write
  // included; a thread that skipped it would leave the main thread waiting forever.
  --run.running;
}

// The threads may be playing while this reads, so the counters in one line can be a game apart;
// `positions` is loaded once so that the total and the rate agree.
void ReportProgress(const DatagenRun& run, double seconds, const char* label) {
  const std::uint64_t positions = run.positions.load();
  WriteLine("%s %.0f s  games %llu  positions %llu  positions/s %.0f  red wins %llu  draws %llu  black wins %llu",
            label, seconds, static_cast<unsigned long long>(run.games.load()),
            static_cast<unsigned long long>(positions), seconds > 0 ? positions / seconds : 0.0,
            static_cast<unsigned long long>(run.results[static_cast<int>(GameResult::RedWon)].load()),
            static_cast<unsigned long long>(run.results[static_cast<int>(GameResult::Drawn)].load()),
            static_cast<unsigned long long>(run.results[static_cast<int>(GameResult::RedLost)].load()));
}

// The records FILE holds, or false with the reason.
bool RecordsInFile(const std::string& path, std::uint64_t& records, std::string& reason) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  records = 0;
  // A missing file is an empty one: fopen creates it later. This is tested before `error`, which
  // may be set for a missing file as well.
  if (status.type() == std::filesystem::file_type::not_found) return true;
  if (error || status.type() != std::filesystem::file_type::regular) {
    reason = "\"" + path + "\" is not a regular file";
    return false;
  }
  const std::uintmax_t bytes = std::filesystem::file_size(path, error);
  if (error) {
    reason = "cannot read the size of \"" + path + "\"";
    return false;
  }
  // Appending behind a partial record would shift every record after it. With 32-byte records, 96
  // bytes are 3 records, while 100 bytes are refused.
  if (bytes % TrainingRecordBytes != 0) {
    reason = "\"" + path + "\" holds " + std::to_string(bytes) + " bytes, not a whole number of " +
             std::to_string(TrainingRecordBytes) + "-byte records: no training data, or cut in a write";
    return false;
  }
  records = bytes / TrainingRecordBytes;
  return true;
}

// The options of the command line, or the exit status of a refusal.
int ReadOptions(int argc, char** argv, DatagenOptions& options) {
  options.threads = std::min(ProcessorCount(), MaxDatagenThreads);
  options.play.nodes = DefaultNodes;
  // Since nodes has a default in any case, only this tells a --nodes on the command line from
  // none; without it --depth alone would look like a conflict.
  bool nodesGiven = false;
  for (int i = 2; i < argc; ++i) {
    const std::string name = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    std::uint64_t number = 0;
    // Reads the option's value and steps over it only when it is good. At the end of the line
    // `value` is null, which ReadCount refuses, so an option without its value ends in the usage
    // text.
    const auto take = [&](std::uint64_t min, std::uint64_t max) {
      if (!ReadCount(value, min, max, number)) return false;
      ++i;
      return true;
    };
    const auto range = [](std::uint64_t min, std::uint64_t max) {
      return " takes a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    };
    if (name == "--nodes") {
      if (!take(1, MaxNodes)) return Usage(name + range(1, MaxNodes));
      options.play.nodes = number;
      nodesGiven = true;
    } else if (name == "--depth") {
      if (!take(1, MaxIterationDepth)) return Usage(name + range(1, MaxIterationDepth));
      options.play.depth = static_cast<int>(number);
    } else if (name == "--random-plies") {
      if (!take(0, MaxRandomPlies)) return Usage(name + range(0, MaxRandomPlies));
      options.play.randomPlies = static_cast<int>(number);
    } else if (name == "--threads") {
      if (!take(1, MaxDatagenThreads)) return Usage(name + range(1, MaxDatagenThreads));
      options.threads = static_cast<int>(number);
    } else if (name == "--seed") {
      if (!take(0, UINT64_MAX)) return Usage(name + " takes a whole number from 0 to " + std::to_string(UINT64_MAX));
      options.seed = number;
    } else if (name == "--games") {
      // 0 is refused because the field's 0 means no limit; leaving the option out says that.
      if (!take(1, UINT64_MAX)) return Usage(name + " takes a whole number from 1 on");
      options.games = number;
    } else if (name == "--positions") {
      if (!take(1, UINT64_MAX)) return Usage(name + " takes a whole number from 1 on");
      options.positions = number;
    } else if (name == "--progress") {
      if (!take(1, 3600)) return Usage(name + range(1, 3600));
      options.progressSeconds = static_cast<int>(number);
    } else if (!name.empty() && name[0] == '-') {
      // A file name that begins with a dash ends here too; written as "./-name" it is taken as the
      // output.
      return Usage("unknown option \"" + name + "\"");
    } else if (options.output.empty()) {
      options.output = name;
    } else {
      return Usage("one output file only: \"" + name + "\" is a second");
    }
  }
  if (options.output.empty()) return Usage("no output file");
  // Checked after the loop, so the order of the two options does not matter.
  if (nodesGiven && options.play.depth > 0) return Usage("--nodes and --depth exclude each other");
  return 0;
}

}  // namespace

// The node default and the ply limit come from the constants; the other defaults are plain text
// and have to be changed together with the fields they describe.
std::string DatagenArguments() {
  return "  FILE              the training data, appended to (docs/training_data.md)\n"
         "  --nodes N         nodes of each move's search, default " + std::to_string(DefaultNodes) +
         "\n  --depth D         each move searched to depth D instead\n"
         "  --random-plies N  random legal plies from the start position, 0 to " +
         std::to_string(MaxRandomPlies) + ", default 8\n" +
         "  --threads N       games at once, one a thread; default every processor\n"
         "  --seed S          the seed of the games, default 1\n"
         "  --games N         games this run plays (default no limit)\n"
         "  --positions N     stop once FILE holds N positions (default no limit)\n"
         "  --progress S      seconds between two progress lines, default 5\n";
}

int RunDatagenTool(int argc, char** argv) {
  DatagenOptions options;
  if (const int refused = ReadOptions(argc, argv, options); refused != 0) return refused;

  DatagenRun run;
  run.options = &options;
  std::string reason;
  if (!RecordsInFile(options.output, run.recordsBefore, reason)) {
    std::fprintf(stderr, "zelka datagen: %s\n", reason.c_str());
    return 1;
  }
  // A file that is already full enough is a success, and is not even opened.
  if (options.positions > 0 && run.recordsBefore >= options.positions) {
    WriteLine("datagen: %s holds %llu positions already, the %llu asked for", options.output.c_str(),
              static_cast<unsigned long long>(run.recordsBefore), static_cast<unsigned long long>(options.positions));
    return 0;
  }
  // Append mode creates a missing file and puts each write at its end, whatever was there before.
  run.file = std::fopen(options.output.c_str(), "ab");
  run.lock = CreateMonitor();
  if (run.file == nullptr || run.lock == nullptr) {
    std::fprintf(stderr, "zelka datagen: cannot open \"%s\" to append to it\n", options.output.c_str());
    if (run.file != nullptr) std::fclose(run.file);
    if (run.lock != nullptr) DestroyMonitor(run.lock);
    return 1;
  }

  // Neither this call nor the next takes an engine: what they set up serves all threads, so both
  // come before the first start.
  InitTables();
  // Fixed keys: a game depends on its seed alone.
  InitZobristKeys(FixedZobristSeed);
  const std::string perMove = options.play.depth > 0 ? "depth " + std::to_string(options.play.depth)
                                                      : std::to_string(options.play.nodes) + " nodes";
  WriteLine("datagen: %s holds %llu positions; style strong, %s a move, %d random plies, seed %llu, %d threads",
            options.output.c_str(), static_cast<unsigned long long>(run.recordsBefore), perMove.c_str(),
            options.play.randomPlies, static_cast<unsigned long long>(options.seed), options.threads);

  const std::int32_t start = ProcessClockMilliseconds();
  std::vector<NativeThread*> threads;
  for (int i = 0; i < options.threads; ++i) {
    // Raised before the start, not after: a short-lived thread could otherwise lower the count
    // first, and the wait below could see 0 too early. A failed start takes it back.
    ++run.running;
    if (NativeThread* thread = StartThread(PlayGames, &run))
      threads.push_back(thread);
    else
      --run.running;
  }
  // With no thread at all the wait below ends at once; the flag then leads to exit status 1, whose
  // message covers a failed start as well.
  if (threads.empty()) {
    run.noTable = true;
  } else if (static_cast<int>(threads.size()) < options.threads) {
    WriteLine("datagen: %d of the %d threads started", static_cast<int>(threads.size()), options.threads);
  }
  std::int32_t lastProgress = start;
  while (run.running.load() > 0) {
    IdleSleep();
    const std::int32_t now = ProcessClockMilliseconds();
    // --progress is at most 3600, so the product is at most 3,600,000 and fits an int.
    if (now - lastProgress >= options.progressSeconds * 1000) {
      lastProgress = now;
      ReportProgress(run, (now - start) / 1000.0, "progress");
    }
  }
  // A count of 0 says that the threads have finished their work, not that they have exited; they
  // are joined before the file, the lock and `run` go away.
  for (NativeThread* thread : threads) JoinThread(thread);
  // fclose can report a write error of its own, so its result counts towards the exit status.
  const bool closed = std::fclose(run.file) == 0;
  DestroyMonitor(run.lock);

  const double seconds = (ProcessClockMilliseconds() - start) / 1000.0;
  ReportProgress(run, seconds, "done");
  const auto end = [&](GameEnd kind) { return static_cast<unsigned long long>(run.ends[static_cast<int>(kind)].load()); };
  WriteLine("game ends: no legal move %llu  repetition %llu  draw rule %llu  ply cap %llu  adjudicated win %llu  "
            "adjudicated draw %llu",
            end(GameEnd::NoLegalMove), end(GameEnd::Repetition), end(GameEnd::DrawRule), end(GameEnd::PlyCap),
            end(GameEnd::AdjudicatedWin), end(GameEnd::AdjudicatedDraw));
  WriteLine("datagen: %s holds %llu positions", options.output.c_str(),
            static_cast<unsigned long long>(run.recordsBefore + run.positions.load()));
  if (run.writeFailed.load() || !closed) {
    std::fprintf(stderr, "zelka datagen: cannot write \"%s\"; the games written before are whole\n",
                 options.output.c_str());
    return 1;
  }
  // Reached also when other threads did play; their games stay in the file although the status is
  // 1.
  if (run.noTable.load()) {
    std::fprintf(stderr, "zelka datagen: a thread could not start or allocate its %d MB table\n",
                 DefaultHashMegabytes);
    return 1;
  }
  return 0;
}
