// Fuzz target: arbitrary book files, looked up against a few positions.
//
// A lookup must answer a legal move of the game position or none, leave the
// position as it found it, and print only move text in its candidate lines.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "book/book.h"
#include "fuzz_common.h"
#include "movegen/legality.h"
#include "platform/output.h"
#include "shell/named_positions.h"
#include "shell/position_command.h"

namespace {

// Red to move at the start, Black to move after the central cannon, and a
// middle game: book lines match them as read and mirrored.
constexpr const char* GamePositions[] = {
    "fen rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1",
    OpeningGameText,
    MiddleGameText,
};

std::string bookFile;

// "info depth 0 score %d pv %s": the move of every candidate line is move text.
void CheckCandidateLines(std::string_view output) {
  constexpr std::string_view Candidate = "info depth 0 score ";
  for (std::size_t start = 0; start < output.size();) {
    std::size_t end = output.find('\n', start);
    if (end == std::string_view::npos) Fault("an output line without its line feed");
    std::string_view line = output.substr(start, end - start);
    start = end + 1;
    if (!line.starts_with(Candidate)) continue;
    const std::size_t pv = line.find(" pv ");
    const std::string move(line.substr(pv == std::string_view::npos ? line.size() : pv + 4));
    if (move.size() != 4 || !IsMoveText(move.c_str()))
      Fault("a candidate line \"%.*s\"", static_cast<int>(line.size()), line.data());
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  PrepareEngine();
  char directory[] = "/tmp/zelka_fuzz_book.XXXXXX";
  if (mkdtemp(directory) == nullptr) Fault("cannot make a directory for the book");
  bookFile = std::string(directory) + "/book.dat";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(bookFile.c_str(), "wb");
  if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
    Fault("cannot write the book file");

  char* outputText = nullptr;
  std::size_t outputSize = 0;
  std::FILE* output = open_memstream(&outputText, &outputSize);
  SetOutputStream(output);

  static Position pos, before;
  for (const char* text : GamePositions) {
    if (!SetPosition(pos, text)) Fault("the game position \"%s\" is refused", text);
    CopyPosition(before, pos);
    bookMissCount = 0;
    int score = 0;
    const Move move = BookLookup(bookFile.c_str(), pos, score);
    if (pos.zobristKey != before.zobristKey || std::memcmp(pos.board, before.board, sizeof pos.board) != 0 ||
        pos.historyCount != before.historyCount)
      Fault("the lookup changed the game position");
    if (move != NoMove && !IsLegalInPosition(move, pos)) Fault("the book answers an illegal move");
  }
  std::fflush(output);
  CheckCandidateLines(std::string_view(outputText, outputSize));
  std::fclose(output);
  std::free(outputText);
  return 0;
}
