// Fuzz target: arbitrary bytes as command lines for the UCCI command loop.
//
// The lines reach HandleCommandLine through a pipe, as they would from a
// front end, so that the lines after a "go" are read by the search's own
// polling. Every search is bounded by rewriting its "go" line; "quit" lines
// are left out (they end the process) and "debug" lines too (they time
// 50000 runs of the generators; fuzz_position covers what they read).
// After each command the output is checked: at most one "bestmove" or
// "nobestmove", and a best move that is legal where the search began.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "book/book.h"
#include "fuzz_common.h"
#include "movegen/legality.h"
#include "platform/input.h"
#include "shell/output.h"
#include "shell/position_command.h"
#include "shell/switches.h"
#include "shell/ucci.h"

namespace {

// Deep enough to reach the iteration loop, the stop rules and the polling,
// shallow enough to keep each search to milliseconds.
constexpr const char* SearchBound = " 0 depth 2";

// Longer inputs add nothing that shorter ones do not reach, and a search
// for each of thousands of "go" lines would make one input last minutes.
constexpr std::size_t MaxInputSize = 16 * 1024;

int pipeRead = -1;
int pipeWrite = -1;

// The line as the engine will read it, or an empty string to leave it out.
std::string Rewrite(std::string_view line) {
  // The engine drops a carriage return before the line feed.
  if (line.ends_with('\r')) line.remove_suffix(1);
  std::string text(line);
  char* cursor = text.data();
  cursor += std::strspn(cursor, " \t");
  switch (ClassifyCommand(cursor)) {  // lower-cases the copy as the engine does
    case CommandCode::Quit:
    case CommandCode::Debug:
      return {};
    case CommandCode::Go: {
      // "ponder" and "infinite" would wait for a "stop"; the bound comes
      // last, after a "0" that a keyword left without its value takes.
      std::string go = "go";
      std::string_view arguments(cursor);
      for (std::size_t start = 0; start <= arguments.size();) {
        std::size_t end = arguments.find(' ', start);
        if (end == std::string_view::npos) end = arguments.size();
        std::string_view token = arguments.substr(start, end - start);
        if (!token.empty() && token != "ponder" && token != "infinite") go.append(" ").append(token);
        start = end + 1;
      }
      return go + SearchBound;
    }
    default:
      return std::string(line);
  }
}

// The output of one command: at most one answer ends a search, and its move
// is legal in the position the search started from.
void CheckAnswers(std::string_view output, const Position& searched) {
  int answers = 0;
  for (std::size_t start = 0; start < output.size();) {
    std::size_t end = output.find('\n', start);
    if (end == std::string_view::npos) Fault("an output line without its line feed");
    std::string_view line = output.substr(start, end - start);
    start = end + 1;
    if (line.starts_with("nobestmove")) ++answers;
    if (!line.starts_with("bestmove ")) continue;
    ++answers;
    static Position pos;
    CopyPosition(pos, searched);
    std::string moveText(line.substr(9, 4));
    if (moveText.size() != 4 || !IsLegalInPosition(TextToMove(moveText.c_str()), pos))
      Fault("illegal answer \"%.*s\"", static_cast<int>(line.size()), line.data());
  }
  if (answers > 1) Fault("%d answers to one search", answers);
}

// Writes all of `bytes` to the pipe, handling the lines that arrive whenever
// it is full, and then every line that is left.
void Feed(std::string_view bytes, std::FILE* output, char*& outputText, std::size_t& outputSize) {
  static Position before;
  for (;;) {
    if (!bytes.empty()) {
      ssize_t written = write(pipeWrite, bytes.data(), bytes.size());
      if (written > 0) bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    bool handled = false;
    while (InputPending()) {
      CopyPosition(before, gamePosition);
      const long mark = std::ftell(output);
      HandleCommandLine();
      std::fflush(output);
      CheckAnswers(std::string_view(outputText + mark, outputSize - static_cast<std::size_t>(mark)), before);
      handled = true;
    }
    if (bytes.empty() && !handled) return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  PrepareEngine();
  int ends[2];
  if (pipe(ends) != 0 || fcntl(ends[1], F_SETFL, O_NONBLOCK) != 0) Fault("cannot make the pipe");
  pipeRead = ends[0];
  pipeWrite = ends[1];
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > MaxInputSize) return -1;
  // A fresh engine for every input, so that a crash repeats from its input
  // alone (the hash table excepted: clearing it would cost more than the input).
  char* outputText = nullptr;
  std::size_t outputSize = 0;
  std::FILE* output = open_memstream(&outputText, &outputSize);
  SetOutputStream(output);
  SetInputDescriptor(pipeRead);
  Handshake();
  switches = EngineSwitches{};
  bookMissCount = 0;

  std::string lines;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  for (std::size_t start = 0; start < input.size();) {
    std::size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    std::string line = Rewrite(input.substr(start, end - start));
    if (!line.empty()) lines.append(line).append("\n");
    start = end + 1;
  }
  std::fflush(output);
  Feed(lines, output, outputText, outputSize);

  std::fclose(output);
  std::free(outputText);
  return 0;
}
