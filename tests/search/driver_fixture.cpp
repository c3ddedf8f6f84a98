/*
 * Redirects the engine's output to a temporary file and its input to a pipe, so that a test can
 * queue commands before a search and read the printed lines after it. Send and TakeOutput need the
 * pipe and the file that SetUp opens; TearDown puts the standard streams back before it closes
 * them. The free functions below match printed lines against patterns and pick out and check the
 * moves in them.
 */
#include "driver_fixture.h"

#include <unistd.h>

#include "board/fen.h"
#include "board/tables.h"
#include "board/zobrist.h"
#include "hash/tt.h"
#include "movegen/legality.h"
#include "platform/input.h"
#include "platform/output.h"
#include "shell/position_command.h"
#include "shell/protocol.h"
#include "shell/ucci_report.h"

namespace {

constexpr std::uint32_t TestZobristSeed = 20240607;

// Looks at four characters only, so "h2e2x" passes at 0; callers check what follows.
bool IsMoveTextAt(const std::string& text, std::size_t at) {
  if (at + 4 > text.size()) return false;
  for (std::size_t i = at; i < at + 4; i += 2)
    if (text[i] < 'a' || text[i] > 'i' || text[i + 1] < '0' || text[i + 1] > '9') return false;
  return true;
}

}  // namespace

void InitTablesOnce() {
  static const bool ready = [] {
    InitTables();
    return true;
  }();
  (void)ready;
}

void DriverTest::SetUp() {
  InitTablesOnce();
  InitZobristKeys(TestZobristSeed);
  ASSERT_TRUE(AllocateHash(engine.table));
  engine.switches.openbook = false;
  output = std::tmpfile();
  ASSERT_NE(output, nullptr);
  SetOutputStream(output);
  ASSERT_EQ(pipe(input), 0);
  SetInputDescriptor(input[0]);
  engine.manager.pollInput = PollDuringSearch;
  engine.manager.report = UcciReport;
}

void DriverTest::TearDown() {
  SetOutputStream(stdout);
  // A failed assertion in SetUp still leads here, so the file may be null and the descriptors -1.
  if (output != nullptr) std::fclose(output);
  SetInputDescriptor(0);
  for (int descriptor : input)
    if (descriptor >= 0) close(descriptor);
  FreeHash(engine.table);
}

void DriverTest::Send(const std::string& line) {
  const std::string text = line + "\n";
  // The write comes before anything reads, so the text has to fit in the pipe's buffer or the call
  // blocks.
  ASSERT_EQ(write(input[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

void DriverTest::LoadGamePosition(const std::string& fen) {
  ASSERT_TRUE(ReadFen(gamePosition, fen.c_str())) << fen;
}

std::vector<std::string> DriverTest::TakeOutput() {
  std::vector<std::string> lines;
  // Resumes where the previous call stopped reading, since writing has moved the position to the
  // end.
  std::fseek(output, consumed, SEEK_SET);
  std::string line;
  for (int c; (c = std::fgetc(output)) != EOF;) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(c);
    }
  }
  consumed = std::ftell(output);
  std::fseek(output, 0, SEEK_END);  // a stream that was read must be positioned before it is written
  return lines;
}

std::string MoveText(Move move) {
  char text[5];
  MoveToText(move, text);
  return text;
}

// Goes through the line once without backtracking, each wildcard taking as much as it can: '#' on
// "-50 " takes "-50", and a lone '-' fails.
bool LineMatches(const std::string& line, const std::string& pattern) {
  std::size_t at = 0;
  for (char wanted : pattern) {
    if (wanted == '#') {
      if (at < line.size() && line[at] == '-') ++at;
      const std::size_t digits = at;
      while (at < line.size() && line[at] >= '0' && line[at] <= '9') ++at;
      if (at == digits) return false;
    } else if (wanted == '@' || wanted == '~') {
      if (!IsMoveTextAt(line, at)) return false;
      at += 4;
      while (wanted == '~' && at < line.size() && line[at] == ' ' && IsMoveTextAt(line, at + 1)) at += 5;
    } else if (wanted == '*') {
      while (at < line.size() && line[at] == ' ' && IsMoveTextAt(line, at + 1)) at += 5;
    } else {
      if (at >= line.size() || line[at] != wanted) return false;
      ++at;
    }
  }
  // Text left over after the pattern is a mismatch.
  return at == line.size();
}

std::string BestMoveOf(const std::string& line) {
  if (!LineMatches(line, "bestmove @") && !LineMatches(line, "bestmove @ ponder @")) return {};
  // "bestmove " is 9 characters long, and the move is the 4 after it.
  return line.substr(9, 4);
}

bool IsLegalMoveText(Position& pos, const std::string& text) {
  return text.size() == 4 && IsMoveTextAt(text, 0) && IsLegalInPosition(TextToMove(text.c_str()), pos);
}
