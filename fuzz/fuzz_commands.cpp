// Fuzz target: arbitrary bytes as command lines for the UCCI command loop.
//
// The lines reach HandleCommandLine through a pipe, as they would from a
// front end, so that the lines after a "go" are read by the search's own
// polling. Every search is bounded by rewriting its "go" line; "quit" lines
// are left out (they end the process) and "debug" lines too (they time
// 50000 runs of the generators; fuzz_position covers what they read). A
// "stop" ends every input, so that a pondering search always gets its end.
// After each command the output is checked: one "bestmove" or "nobestmove"
// for a "go" and none for anything else, and a best move that is legal where
// the search began.

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "book/book.h"
#include "fuzz_common.h"
#include "hash/tt.h"
#include "movegen/legality.h"
#include "platform/input.h"
#include "platform/output.h"
#include "search/driver.h"
#include "search/limits.h"
#include "search/engine.h"
#include "search/switches.h"
#include "shell/command_table.h"
#include "shell/options.h"
#include "shell/position_command.h"
#include "shell/protocol.h"
#include "shell/ucci.h"

namespace {

// Deep enough to reach the iteration loop and its stop rules. The node
// limit lets a search come to its first periodic check, which reads the
// lines waiting behind the "go" (up to a "stop"), and ends it there: on a
// clock, the easy-move test before the first iteration (a full-width search
// four plies deep) would otherwise take some 140000 nodes in the middle-game
// position the handshake sets up. A smaller depth or node count in the line
// itself is kept.
constexpr int BoundDepth = 2;
constexpr long long BoundNodes = SearchPollInterval;
// The "go" lines of an input that are sent; later ones are left out, since
// every search costs a few hundred nodes and the clearing of its ordering
// tables at the least.
constexpr int MaxSearches = 6;

// Longer inputs add nothing that shorter ones do not reach, and a search
// for each of thousands of "go" lines would make one input last minutes.
constexpr std::size_t MaxInputSize = 16 * 1024;

// The table is cleared by "clearhash" and "setoption newgame" and made anew
// by the "Hash" option: at the smallest size the option offers, that costs
// a quarter of the default. Sizes asked for in a line are cut to twice that.
constexpr int FuzzHashMegabytes = MinHashMegabytes;
constexpr long FuzzHashLimit = 2 * FuzzHashMegabytes;

// The book the searches look in: a few lines that reach what the lookup
// does (a weighted draw, a line for the other colour, an illegal move, a
// move that would repeat the game, lines that cannot be read) for the start
// position and the moves h2e2 or h0g2 h9g7 g2h0 from it. Reading the
// shipped book took 15 ms a lookup; fuzz_book covers the file reader.
constexpr const char* FuzzBook =
    "h2e2 100 rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w\n"
    "b0c2 -5 rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w\n"
    "h0g2 20 rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w\n"
    "e0e5 10 rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w\n"
    "h7e7 0 rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR b\n"
    "h9g7 0 rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C4/9/RNBAKABNR b\n"
    "b9c7 0 rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C4/9/RNBAKABNR b\n"
    "g7h9 30 rnbakab1r/9/1c4nc1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR b\n"
    "c6c5 10 rnbakab1r/9/1c4nc1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR b\n"
    "xx\n"
    "h2e2 40000 rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w\n";

int pipeRead = -1;
int pipeWrite = -1;
std::string bookPath;
std::uint32_t fuzzBuckets = 0;

// One line as the engine will read it, with what the feeding needs to know.
enum class Kind { Other, Go, PonderGo, Stop, PonderHit };
struct Line {
  std::string text;   // with its line feed
  Kind kind = Kind::Other;
  std::string light{};  // a "go" as it is sent once the input has had its long search
  bool Go() const { return kind == Kind::Go || kind == Kind::PonderGo; }
};

// A token's leading number, as the engine reads it (0 when there is none).
long long LeadingNumber(std::string_view token) { return std::strtoll(std::string(token).c_str(), nullptr, 10); }

// "go" with the fuzzer's arguments and the bound after them; the "0" first
// gives a keyword left without its value one. The light form has no
// "ponder" and an empty clock: it answers after the first iteration.
Line BoundGo(std::string_view arguments) {
  Kind kind = Kind::Go;
  std::string go = "go";
  std::string light = "go";
  std::string smaller;  // a smaller depth or node count of the line, after the bound
  std::string_view previous;
  for (std::size_t start = 0; start <= arguments.size();) {
    std::size_t end = arguments.find(' ', start);
    if (end == std::string_view::npos) end = arguments.size();
    std::string_view token = arguments.substr(start, end - start);
    start = end + 1;
    if (token.empty()) continue;
    go.append(" ").append(token);
    if (token == "ponder")
      kind = Kind::PonderGo;
    else
      light.append(" ").append(token);
    const long long value = LeadingNumber(token);
    if (previous == "depth" && value >= 0 && value < BoundDepth) smaller += " depth " + std::to_string(value);
    // A negative node count reads as 0.
    if (previous == "nodes" && value < BoundNodes) smaller += " nodes " + std::to_string(value < 0 ? 0 : value);
    previous = token;
  }
  const std::string bound = " 0 depth " + std::to_string(BoundDepth) + " nodes " + std::to_string(BoundNodes) + smaller;
  return {go + bound + "\n", kind, light + bound + " time 0\n"};
}

// A "setoption" line that may name the "Hash" option: every number in it
// larger than the fuzz limit is cut to the limit.
std::string CapHashSizes(std::string_view line) {
  std::string lowered(line);
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lowered.find("hash") == std::string::npos) return std::string(line);
  std::string capped;
  for (std::size_t i = 0; i < line.size();) {
    if (!std::isdigit(static_cast<unsigned char>(line[i]))) {
      capped += line[i++];
      continue;
    }
    std::size_t end = i;
    while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) ++end;
    std::string_view digits = line.substr(i, end - i);
    const std::size_t first = digits.find_first_not_of('0');
    const bool large = first != std::string_view::npos &&
                       (digits.size() - first > 4 || std::stol(std::string(digits.substr(first))) > FuzzHashLimit);
    capped += large ? std::to_string(FuzzHashLimit) : std::string(digits);
    i = end;
  }
  return capped;
}

// The line as the engine will read it; an empty text leaves it out.
Line Rewrite(std::string_view line) {
  // The engine drops a carriage return before the line feed.
  if (line.ends_with('\r')) line.remove_suffix(1);
  std::string text(line);
  char* cursor = text.data();
  cursor += std::strspn(cursor, " \t");
  // Found as the engine finds it, which lower-cases the copy.
  const Command* row = FindCommand(Ucci.commands, cursor);
  const std::string_view word = row == nullptr ? "" : row->word;
  if (word == "quit" || word == "debug") return {};
  if (word == "go") return BoundGo(cursor);
  if (word == "stop") return {std::string(line) + "\n", Kind::Stop};
  if (word.starts_with("ponderhit")) return {std::string(line) + "\n", Kind::PonderHit};
  if (word == "setoption") return {CapHashSizes(line) + "\n"};
  return {line.empty() ? std::string() : std::string(line) + "\n"};
}

// The output of one command: one answer for a "go", none for anything else
// (also none for the lines a search read), and a best move that is legal in
// the position the search started from.
void CheckAnswers(std::string_view output, const Position& searched, bool go) {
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
  if (answers != (go ? 1 : 0)) Fault("%d answers to %s", answers, go ? "one search" : "a command that is no search");
}

// Whether `line` ends what a front end sends during a search started by a
// line of `kind`: a "stop", and the next "go" (pondering is ended only by a
// "stop" or "ponderhit").
bool EndsSearchLines(const Line& line, Kind kind) {
  if (kind == Kind::PonderGo) return line.kind == Kind::Stop || line.kind == Kind::PonderHit;
  return line.kind == Kind::Stop || line.Go();
}

// Hands the lines to the engine one command at a time, and with a "go" the
// lines a front end may send while the engine thinks. The search reads
// every line that waits, up to a "stop", at its first periodic check (or
// while it holds its answer), or none when it ends before one; so whether a
// line is still pending afterwards tells which line comes next.
//
// A search that reaches its periodic check takes some 10000 nodes, against
// a few hundred for the others, and one per input reaches everything that
// happens there: the "go" lines sent after it take their light form. Those
// after the first MaxSearches are sent as blank lines.
class Feeder {
 public:
  Feeder(ShellEngine& engine, const std::vector<Line>& lines, std::FILE* output, char*& outputText,
         std::size_t& outputSize)
      : engine_(engine),
        lines_(lines),
        kinds_(lines.size()),
        output_(output),
        outputText_(outputText),
        outputSize_(outputSize) {}

  void Run() {
    static Position before;
    for (std::size_t next = 0; next < lines_.size();) {
      if (next == written_) Send();
      const bool go = kinds_[next] == Kind::Go || kinds_[next] == Kind::PonderGo;
      std::size_t last = next;  // the last line this command may read
      if (go) {
        last = next + 1;  // the input's final "stop" comes after every "go"
        while (!EndsSearchLines(lines_[last], kinds_[next])) ++last;
      }
      while (written_ <= last) Send();
      if (!InputPending()) Fault("the engine read a line before its command");
      CopyPosition(before, engine_.gamePosition);
      const long mark = std::ftell(output_);
      HandleCommandLine(engine_);
      std::fflush(output_);
      CheckAnswers(std::string_view(outputText_ + mark, outputSize_ - static_cast<std::size_t>(mark)), before, go);
      if (go && !InputPending()) {
        longSearchDone_ = true;  // it read the lines behind it
        next = written_;
      } else {
        ++next;
      }
    }
    if (InputPending()) Fault("a line was left unread");
  }

 private:
  // Writes the next line, a "go" in the form its turn calls for.
  void Send() {
    const Line& line = lines_[written_];
    const std::string* text = &line.text;
    Kind kind = line.kind;
    if (line.Go() && ++searches_ > MaxSearches) {
      text = &blank_;
      kind = Kind::Other;
    } else if (line.Go() && longSearchDone_) {
      text = &line.light;
      kind = Kind::Go;
    }
    kinds_[written_++] = kind;
    // An input is far smaller than the pipe, which the engine empties.
    if (write(pipeWrite, text->data(), text->size()) != static_cast<ssize_t>(text->size()))
      Fault("cannot write %zu bytes to the pipe", text->size());
  }

  ShellEngine& engine_;
  const std::vector<Line>& lines_;
  std::vector<Kind> kinds_;  // of the lines as written
  std::size_t written_ = 0;
  int searches_ = 0;
  bool longSearchDone_ = false;
  const std::string blank_ = "\n";
  std::FILE* output_;
  char*& outputText_;
  std::size_t& outputSize_;
};

void RemoveBook() { std::remove(bookPath.c_str()); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ShellEngine& engine = PrepareEngine();
  if (!AllocateHash(engine.table, FuzzHashMegabytes)) Fault("cannot make the table");
  fuzzBuckets = engine.table.bucketCount;
  int ends[2];
  if (pipe(ends) != 0 || fcntl(ends[1], F_SETFL, O_NONBLOCK) != 0) Fault("cannot make the pipe");
  pipeRead = ends[0];
  pipeWrite = ends[1];

  std::error_code error;
  std::string name = (std::filesystem::temp_directory_path(error) / "zelka-fuzz-book-XXXXXX").string();
  const int book = mkstemp(name.data());
  if (book < 0 || write(book, FuzzBook, std::strlen(FuzzBook)) != static_cast<ssize_t>(std::strlen(FuzzBook)) ||
      close(book) != 0)
    Fault("cannot write the book");
  bookPath = name;
  std::atexit(RemoveBook);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > MaxInputSize) return -1;
  // A fresh engine for every input, so that a crash repeats from its input
  // alone (the table's entries excepted: clearing it would cost more than
  // the input; its size is put back).
  char* outputText = nullptr;
  std::size_t outputSize = 0;
  std::FILE* output = open_memstream(&outputText, &outputSize);
  SetOutputStream(output);
  SetInputDescriptor(pipeRead);
  ShellEngine& engine = PrepareEngine();
  engine.options = EngineOptions{};
  Ucci.handshake(engine);
  engine.switches = SearchSwitches{};
  engine.book.missCount = 0;
  engine.bannedMoves.count = 0;
  RunSetOption(engine, ("BookFile " + bookPath).c_str());
  if (engine.table.bucketCount != fuzzBuckets && !AllocateHash(engine.table, FuzzHashMegabytes))
    Fault("cannot make the table");

  std::vector<Line> lines;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  for (std::size_t start = 0; start < input.size();) {
    std::size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    Line line = Rewrite(input.substr(start, end - start));
    if (!line.text.empty()) lines.push_back(std::move(line));
    start = end + 1;
  }
  lines.push_back({"stop\n", Kind::Stop});
  std::fflush(output);
  Feeder(engine, lines, output, outputText, outputSize).Run();

  std::fclose(output);
  std::free(outputText);
  return 0;
}
