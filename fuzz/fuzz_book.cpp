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

// Every candidate a lookup reports is move text as a book line writes it.
void CheckCandidates(const BookLookupResult& found) {
  for (int i = 0; i < found.count; ++i) {
    char text[5];
    MoveToText(found.candidates[i].written, text);
    if (!IsMoveText(text)) Fault("a candidate \"%s\"", text);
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
    BookState book;  // every lookup the first of its game
    static BookLookupResult found;
    BookLookup(bookFile.c_str(), pos, book, found);
    CheckCandidates(found);
    const Move move = found.move;
    if (pos.zobristKey != before.zobristKey || std::memcmp(pos.board, before.board, sizeof pos.board) != 0 ||
        pos.historyCount != before.historyCount)
      Fault("the lookup changed the game position");
    if (move != NoMove && !IsLegalInPosition(move, pos)) Fault("the book answers an illegal move");
  }
  std::fflush(output);
  std::fclose(output);
  std::free(outputText);
  return 0;
}
