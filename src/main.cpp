// zelka: a Xiangqi engine speaking UCCI or UCI on standard input and output,
// whichever the first line names. Without arguments it is the engine;
// developer tools are arguments.

#include <cstdio>
#include <cstring>

#include "tools/bench.h"
#include "tools/datagen.h"
#include "tools/makebook.h"
#include "tools/perft.h"
#include "tools/train.h"
#include "shell/protocol.h"
#include "shell/shell_engine.h"

namespace {

struct UsageLine {
  const char* synopsis;  // after "zelka "
  const char* purpose;
};

// Printed in this order; the empty synopsis is the run without a command.
constexpr UsageLine UsageLines[] = {
    {"", "the engine: UCCI or UCI on standard input and output (type ucci or uci first)"},
    {PerftSynopsis, PerftPurpose},
    {BenchSynopsis, BenchPurpose},
    {MakeBookSynopsis, MakeBookPurpose},
    {DatagenSynopsis, DatagenPurpose},
    {TrainSynopsis, TrainPurpose},
    {"help | --help | -h", "show this text"},
    {"--version", "show the name and version"},
};

// Goes to stdout when help was asked for and to stderr after a wrong command line. Synopses are
// padded to 27 columns so that the purposes line up; a longer one pushes its purpose to the right.
void PrintUsage(std::FILE* out) {
  std::fprintf(out, "usage: zelka [COMMAND [ARGUMENTS]]\n");
  for (const UsageLine& line : UsageLines) std::fprintf(out, "  zelka %-27s   %s\n", line.synopsis, line.purpose);
  std::fprintf(out,
               "perft arguments:\n%sbench arguments:\n%smakebook arguments:\n%sdatagen arguments:\n%s"
               "train arguments:\n%s",
               PerftArguments().c_str(), BenchArguments().c_str(), MakeBookArguments().c_str(),
               DatagenArguments().c_str(), TrainArguments().c_str());
}

bool IsHelp(const char* word) {
  return std::strcmp(word, "help") == 0 || std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0;
}

// A command and its arguments: argv[1] on.
int RunCommand(int argc, char** argv) {
  // Present because main comes here only with argc above 1. The tools get argc and argv whole, so
  // their own arguments start at argv[2].
  const char* command = argv[1];
  if (std::strcmp(command, "perft") == 0) return RunPerftTool(argc, argv);
  if (std::strcmp(command, "bench") == 0) return RunBenchTool(argc, argv);
  if (std::strcmp(command, "makebook") == 0) return RunMakeBookTool(argc, argv);
  if (std::strcmp(command, "datagen") == 0) return RunDatagenTool(argc, argv);
  if (std::strcmp(command, "train") == 0) return RunTrainTool(argc, argv);
  const bool help = IsHelp(command);
  if (help || std::strcmp(command, "--version") == 0) {
    // An extra word is refused before anything is shown: "--version x" has argc 3, so x is named
    // on stderr and the result is 2.
    if (argc > 2) {
      std::fprintf(stderr, "zelka: %s takes no arguments, \"%s\" is one too many\n", command, argv[2]);
      PrintUsage(stderr);
      return 2;
    }
    if (help)
      PrintUsage(stdout);
    else
      std::printf("zelka %s\n", ZELKA_VERSION);
    return 0;
  }
  std::fprintf(stderr, "zelka: unknown command \"%s\"\n", command);
  PrintUsage(stderr);
  return 2;
}

}  // namespace

// Any argument at all selects a command, whose result becomes the exit status, and the engine is
// then not started. Otherwise the engine lives in static storage rather than on the stack.
int main(int argc, char** argv) {
  if (argc > 1) return RunCommand(argc, argv);
  // The one engine of the process; the protocol's loop never returns.
  static ShellEngine engine;
  // Has to come before the next call, after which nothing here runs.
  StartUp(engine);
  ProtocolSelection(engine);
}
