// The zelka binary's command line: the usage, the version, the faults it
// names, and the positions perft takes.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "board/fen.h"
#include "engine_process.h"

namespace {

using Lines = std::vector<std::string>;

struct Outcome {
  // Stays -1 when the run could not be set up, a value that none of the tests expects.
  int status = -1;  // the exit status, 128 + the signal for a killed binary
  std::string out;  // standard output
  std::string err;  // standard error
};

// The child wrote through a copy of this file's descriptor, and such copies share one offset. It
// therefore stands at the end of the output, and without the rewind nothing would be read.
std::string ReadBack(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  return text;
}

// Runs zelka with these arguments and an empty standard input, and keeps
// both of its outputs.
Outcome RunZelka(const std::vector<std::string>& arguments) {
  Outcome outcome;
  // Scratch files rather than pipes take the output: the child can write any amount without
  // blocking, though nobody reads until it has ended. Closing them deletes them.
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  int input[2];
  // Close-on-exec drops the child's own copies of both pipe ends when zelka starts. If it kept the
  // write end, its standard input would never reach the end. The copy that dup2 makes does not
  // inherit the flag and stays open.
  if (out == nullptr || err == nullptr || pipe2(input, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "no scratch files or pipe for the run";
    return outcome;
  }
  std::vector<std::string> words{ZELKA_BINARY};
  words.insert(words.end(), arguments.begin(), arguments.end());
  // These pointers lead into the strings of "words", which must not change until execv has run.
  // execv also needs the null pointer at the end.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid == 0) {
    dup2(input[0], STDIN_FILENO);
    dup2(fileno(out), STDOUT_FILENO);
    dup2(fileno(err), STDERR_FILENO);
    execv(argv[0], argv.data());
    // Reached only if execv fails. _exit leaves without flushing the buffers or running the exit
    // handlers copied from the test process, and the tests, which expect 0 or 2, fail on 127.
    _exit(127);
  }
  close(input[0]);
  // Closing the write end with nothing written is what makes the input empty: zelka reads the end
  // of file at once instead of waiting for commands.
  close(input[1]);
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  // WNOHANG returns 0 while the child still runs, so the loop can watch the deadline, which a
  // blocking wait could not.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // Waits for the killed child, so that no zombie is left and the status is filled in: SIGKILL
      // is 9, which gives 137 below.
      waitpid(pid, &status, 0);
      ADD_FAILURE() << "zelka did not finish";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  outcome.out = ReadBack(out);
  outcome.err = ReadBack(err);
  std::fclose(out);
  std::fclose(err);
  return outcome;
}

// A final newline adds no empty line, so "a\nb\n" gives two lines, but blank lines in between are
// kept.
Lines SplitLines(const std::string& text) {
  Lines lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Serves only to label failures. Words are not quoted, so one argument with blanks reads like
// several.
std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

constexpr const char* StartBoard = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR";
constexpr const char* StartFen = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1";

TEST(CommandLine, HelpFormsPrintTheUsageOnStandardOutput) {
  std::string first;
  for (const char* form : {"--help", "-h", "help"}) {
    const Outcome run = RunZelka({form});
    EXPECT_EQ(run.status, 0) << form;
    EXPECT_EQ(run.err, "") << form;
    const Lines lines = SplitLines(run.out);
    ASSERT_GE(lines.size(), 5u) << form;
    // rfind with position 0 can match only at the very start, which makes it a prefix test. The
    // checks below use it in the same way.
    EXPECT_EQ(lines[0].rfind("usage: zelka", 0), 0u) << lines[0];
    // The engine itself, then one line for each tool.
    EXPECT_EQ(lines[1].find_first_not_of(' ', 7), lines[1].find("the engine")) << lines[1];
    EXPECT_NE(lines[1].find("UCCI"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2].rfind("  zelka perft DEPTH [POSITION]  ", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3].rfind("  zelka bench [DEPTH] [--threads N]   ", 0), 0u) << lines[3];
    EXPECT_EQ(lines[4], "  zelka makebook [options] FILE...    write an opening book from game records");
    if (first.empty()) first = run.out;
    // The first form's output is the model, and the other two must match it to the last character.
    EXPECT_EQ(run.out, first) << form;
  }
}

TEST(CommandLine, VersionIsTheNameOfTheHandshake) {
  const Outcome run = RunZelka({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  ASSERT_EQ(run.out.rfind("zelka ", 0), 0u) << run.out;
  ASSERT_EQ(run.out.back(), '\n');
  // The search starts after "zelka " and must first stop at the final newline. In "zelka 1.2\n"
  // that is index 9 of 10 characters, so any letter, blank or second line fails.
  EXPECT_EQ(run.out.find_first_not_of("0123456789.", 6), run.out.size() - 1) << run.out;

  EngineProcess engine;
  const Lines handshake = engine.ucci();
  ASSERT_GE(handshake.size(), 2u);
  // The handshake's second line must carry the same text, without the newline that ends the
  // version output.
  EXPECT_EQ(handshake[1], "id name " + run.out.substr(0, run.out.size() - 1));
}

struct ArgumentFault {
  std::vector<std::string> arguments;
  const char* message;  // the first line of standard error
  const char* usage;    // how the usage that follows it starts
};

// The bad numbers lie just outside each range where they can: 0 and 21 for a depth of 1 to 20, 0
// and 257 for 1 to 256 threads. A missing thread count gets the same message as a wrong one.
const ArgumentFault ArgumentFaults[] = {
    {{"foo"}, "zelka: unknown command \"foo\"", "usage: zelka [COMMAND"},
    {{"--verbose"}, "zelka: unknown command \"--verbose\"", "usage: zelka [COMMAND"},
    {{"--version", "1"}, "zelka: --version takes no arguments, \"1\" is one too many", "usage: zelka [COMMAND"},
    {{"perft"}, "zelka perft: no depth", "usage: zelka perft DEPTH [POSITION]"},
    {{"perft", "0"}, "zelka perft: bad depth \"0\": a whole number from 1 to 20", "usage: zelka perft"},
    {{"perft", "21"}, "zelka perft: bad depth \"21\": a whole number from 1 to 20", "usage: zelka perft"},
    {{"perft", "2x"}, "zelka perft: bad depth \"2x\": a whole number from 1 to 20", "usage: zelka perft"},
    {{"perft", "2", "startpos", "h2e2"},
     "zelka perft: unexpected \"h2e2\" after the position (only \"moves\" and moves may follow it)",
     "usage: zelka perft"},
    {{"bench", "x"}, "zelka bench: bad depth \"x\": a whole number from 1 to 63", "usage: zelka bench [DEPTH]"},
    {{"bench", "5", "6"}, "zelka bench: unexpected \"6\" after the depth", "usage: zelka bench [DEPTH]"},
    {{"bench", "--threads", "0"}, "zelka bench: --threads takes a whole number from 1 to 256", "usage: zelka bench"},
    {{"bench", "5", "--threads", "257"}, "zelka bench: --threads takes a whole number from 1 to 256", "usage: zelka bench"},
    {{"bench", "--threads"}, "zelka bench: --threads takes a whole number from 1 to 256", "usage: zelka bench"},
};

TEST(CommandLine, AFaultyArgumentIsNamedThenTheUsageFollowsOnStandardError) {
  for (const ArgumentFault& fault : ArgumentFaults) {
    const std::string call = Joined(fault.arguments);
    const Outcome run = RunZelka(fault.arguments);
    EXPECT_EQ(run.status, 2) << call;
    EXPECT_EQ(run.out, "") << call;
    const Lines lines = SplitLines(run.err);
    ASSERT_GE(lines.size(), 2u) << call << "\n" << run.err;
    EXPECT_EQ(lines[0], fault.message) << call;
    EXPECT_EQ(lines[1].rfind(fault.usage, 0), 0u) << call << "\n" << run.err;
  }
}

struct PastedPosition {
  // The words as a shell would pass them: a quoted FEN is one argument, an unquoted one up to six.
  std::vector<std::string> arguments;
  unsigned long long nodes;
};

// Counts of the start position from an independent engine; those after
// moves are the engine's own, and the typed-in positions after the same
// moves give the same counts.
const PastedPosition PastedPositions[] = {
    {{"perft", "1"}, 44},
    {{"perft", "2", "startpos"}, 1920},
    {{"perft", "3", StartFen}, 79666},
    {{"perft", "3", StartBoard, "w", "-", "-", "0", "1"}, 79666},
    {{"perft", "2", std::string(StartBoard) + " w"}, 1920},
    {{"perft", "2", StartBoard, "w"}, 1920},
    {{"perft", "2", "fen", StartFen}, 1920},
    {{"perft", "2", "2bk1a2r/4a3r/2nCb4/p7p/4p1p1P/2p2NPC1/P6c1/2R6/4A2R1/1NB1KAB2", "b", "-", "-", "0", "1"}, 1534},
    {{"perft", "1", "startpos", "moves", "h2e2"}, 45},
    {{"perft", "2", "startpos", "moves", "h2e2"}, 1564},
    {{"perft", "2", "startpos moves h2e2"}, 1564},
    {{"perft", "2", "fen", StartFen, "moves", "h2e2"}, 1564},
    {{"perft", "2", "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C4/9/RNBAKABNR b"}, 1564},
    {{"perft", "2", std::string(StartFen) + " moves h2e2 h9g7"}, 1419},
    {{"perft", "2", "rnbakab1r/9/1c4nc1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C4/9/RNBAKABNR", "w"}, 1419},
};

// Perft prints a line for each root move and the total last. Both the total and the sum of the
// root counts must equal the expected number, so a lost or doubled root line shows up.
TEST(CommandLine, PerftTakesThePositionAsPasted) {
  for (const PastedPosition& pasted : PastedPositions) {
    const std::string call = Joined(pasted.arguments);
    const Outcome run = RunZelka(pasted.arguments);
    EXPECT_EQ(run.status, 0) << call << "\n" << run.err;
    EXPECT_EQ(run.err, "") << call;
    const Lines lines = SplitLines(run.out);
    ASSERT_FALSE(lines.empty()) << call;
    unsigned long long nodes = 0, rootSum = 0;
    EXPECT_EQ(std::sscanf(lines.back().c_str(), "nodes %llu time", &nodes), 1) << lines.back();
    EXPECT_EQ(nodes, pasted.nodes) << call;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
      // Room for the seven characters that "%7s" may store and the terminator.
      char move[8];
      unsigned long long count = 0;
      EXPECT_EQ(std::sscanf(lines[i].c_str(), "%7s %llu", move, &count), 2) << lines[i];
      rootSum += count;
    }
    EXPECT_EQ(rootSum, pasted.nodes) << call;
  }
}

struct RefusedPosition {
  std::vector<std::string> position;
  std::string reason;  // found in standard error
};

// Moves are numbered from 1 and judged after those before them: the second "h2e2" fails because
// the cannon has already left h2. "h2h8" would jump the cannon on h7 to an empty point, and "h9j7"
// names a file beyond i.
const RefusedPosition RefusedPositions[] = {
    {{"3k5/9/9/9/9/9/9/9/9/9 w"}, FenErrorText(FenError::NoKing)},
    {{"3k5/9/9/9/9/9/9/9/9/K8 w"}, FenErrorText(FenError::KingOutsidePalace)},
    {{"3k5/9/9/9/9/9/9/9/A8/4K4", "w"}, FenErrorText(FenError::AdvisorOutsidePalace)},
    {{"3k5/9/9/9/9/PPPPPP3/9/9/9/4K4", "w", "-", "-", "0", "1"}, FenErrorText(FenError::TooManyOfAKind)},
    {{"3k5/9/9/9/9/9/9/9/9/3RK4 w"}, FenErrorText(FenError::SideNotToMoveInCheck)},
    {{"4k4/9/9/9/9/9/9/9/9/4K4 b"}, FenErrorText(FenError::KingsFace)},
    {{std::string(StartBoard) + "/9 w"}, FenErrorText(FenError::TooManyRanks)},
    {{"3k5/9/9/9/9/4q4/9/9/9/4K4 w"}, FenErrorText(FenError::UnknownCharacter)},
    {{StartBoard}, FenErrorText(FenError::NoSide)},
    {{StartBoard, "moves", "h2e2"}, FenErrorText(FenError::NoSide)},
    {{StartBoard, "x"}, "bad side letter \"x\""},
    {{StartBoard, "w", "-", "-", "zero", "1"}, "unexpected \"zero\" in the FEN"},
    {{"startpos", "moves", "h2h8"}, "move 1 \"h2h8\" is not legal in its position"},
    {{"startpos", "moves", "h2e2", "h2e2"}, "move 2 \"h2e2\" is not legal in its position"},
    {{"startpos", "moves", "h2e"}, "move 1 \"h2e\" is not a move"},
    {{"startpos", "moves", "h2e2", "h9j7"}, "move 2 \"h9j7\" is not a move"},
};

TEST(CommandLine, PerftNamesWhyItRefusesAPosition) {
  for (const RefusedPosition& refused : RefusedPositions) {
    // The depth is a valid one, so only the position can be the cause of the refusal.
    std::vector<std::string> arguments{"perft", "2"};
    arguments.insert(arguments.end(), refused.position.begin(), refused.position.end());
    const std::string call = Joined(arguments);
    const Outcome run = RunZelka(arguments);
    EXPECT_EQ(run.status, 2) << call;
    EXPECT_EQ(run.out, "") << call;
    EXPECT_NE(run.err.find(refused.reason), std::string::npos) << call << "\n" << run.err;
  }
}

}  // namespace
