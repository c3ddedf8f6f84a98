// The opening book: reading the file, matching lines to the game position
// and the weighted draw among the matches.

#include "book/book.h"

#include <cstdio>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/repetition.h"
#include "board/zobrist.h"
#include "movegen/legality.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/process.h"

namespace {

// Longer lines are read in pieces of 1023 characters, each a line of its own.
constexpr int BookLineSize = 1024;

// Lookups without a move after which the book is left closed.
constexpr std::uint32_t BookMissLimit = 3;

// The fields of one book line, before its position is read.
struct BookLine {
  const char* fenText;  // board field and side letter
  BookCandidate candidate;
};

const char* SkipBlanks(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  return text;
}

// A decimal integer with optional sign, read up to its first non-digit (no
// digits read as 0). False when it lies outside the signed 16-bit range.
bool ReadWeight(const char* text, std::int16_t& weight) {
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  long magnitude = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    magnitude = magnitude * 10 + (*text - '0');
    if (magnitude > 32768) return false;  // stops growing long before it could overflow
  }
  const long value = negative ? -magnitude : magnitude;
  if (value > 32767) return false;
  weight = static_cast<std::int16_t>(value);
  return true;
}

// Splits "move weight board side": false for a line too short to hold a
// candidate, a move field that is not move text (TextToMove would read some
// other characters as the squares of a real move), one without a blank after
// the weight, or a weight out of range.
bool SplitBookLine(const char* text, BookLine& line) {
  text = SkipBlanks(text);
  int length = 0;
  while (length <= 5 && text[length] != '\0') ++length;
  if (length <= 5 || !IsMoveText(text)) return false;
  line.candidate.move = TextToMove(text);
  line.candidate.written = line.candidate.move;
  const char* weightText = SkipBlanks(text + 4);
  if (!ReadWeight(weightText, line.candidate.weight)) return false;
  const char* separator = weightText;
  while (*separator != ' ' && *separator != '\0') ++separator;
  if (*separator == '\0') return false;
  line.fenText = SkipBlanks(separator);
  return true;
}

// Whether playing `move` brings back a position of the game.
bool RepeatsGamePosition(Position& pos, Move move) {
  UndoRecord undo;
  MakeMove(pos, move, undo);
  const std::uint32_t flags = RepetitionFlags(pos, 1);
  UnmakeMove(pos, move, undo);
  return flags != 0;
}

// Every usable line for the game position, in file order. Returns the
// number collected.
int CollectCandidates(std::FILE* file, Position& pos, BookCandidate* candidates) {
  char text[BookLineSize];
  Position bookPosition;
  int count = 0;
  while (count < BookCandidateCapacity && std::fgets(text, sizeof text, file) != nullptr) {
    BookLine line;
    if (!SplitBookLine(text, line)) continue;
    if (!ReadFen(bookPosition, line.fenText)) continue;
    if (!BookMatch(bookPosition, pos.zobristKey, line.candidate.move)) continue;
    // Full legality: a book line may hold any move, also one for a side in check.
    if (!IsLegalInPosition(line.candidate.move, bookPosition)) continue;
    if (RepeatsGamePosition(pos, line.candidate.move)) continue;
    candidates[count++] = line.candidate;
  }
  return count;
}

}  // namespace

bool BookMatch(Position& bookPosition, ZobristKey gameKey, Move& move) {
  if (bookPosition.zobristKey == gameKey) return true;
  MirrorPosition(bookPosition);
  MirrorMoveInPlace(move);
  return bookPosition.zobristKey == gameKey;
}

std::uint32_t SeedOfThisMoment() { return BookSeed(WallClockMicroseconds(), ProcessId()); }

std::uint32_t BookSeed(std::uint64_t microseconds, std::uint32_t processId) {
  // The finaliser of SplitMix64: every input bit moves about half the output bits.
  std::uint64_t mixed = microseconds ^ (static_cast<std::uint64_t>(processId) << 32 | processId);
  mixed = (mixed ^ (mixed >> 30)) * 0xbf58476d1ce4e5b9ULL;
  mixed = (mixed ^ (mixed >> 27)) * 0x94d049bb133111ebULL;
  return static_cast<std::uint32_t>(mixed ^ (mixed >> 31));
}

std::uint32_t Random32() {
  std::uint32_t value = static_cast<std::uint32_t>(Random15());
  value = (value << 15) ^ static_cast<std::uint32_t>(Random15());
  return (value << 15) ^ static_cast<std::uint32_t>(Random15());
}

int ChooseBookCandidate(const BookCandidate* candidates, int count, std::uint32_t random) {
  // 256 weights of 16 bits cannot overflow the 32-bit sum.
  static_assert(static_cast<long long>(BookCandidateCapacity) * 32768 <= 0x7FFFFFFF);
  std::int32_t sum = 0;
  for (int i = 0; i < count; ++i) sum += candidates[i].weight;
  const bool allEqual = sum == 0;
  if (allEqual) sum = count;
  if (sum == 0) return -1;
  // Held wider than 32 bits, so that subtracting negative weights cannot wrap.
  long long rest = static_cast<std::int32_t>(random % static_cast<std::uint32_t>(sum));
  for (int i = 0; i < count; ++i) {
    rest -= allEqual ? 1 : candidates[i].weight;
    if (rest < 0) return i;
  }
  return -1;
}

void BookLookup(const char* fileName, Position& pos, BookState& state, BookLookupResult& result) {
  result.count = 0;
  result.move = NoMove;
  result.score = 0;
  if (state.missCount >= BookMissLimit) {
    result.outcome = BookOutcome::Closed;
    return;
  }
  // Only a regular file: a pipe or a device could keep the engine waiting.
  std::FILE* file = OpenRegularFile(fileName);
  if (file == nullptr) {
    result.outcome = BookOutcome::OpenFailed;
    return;
  }
  result.count = CollectCandidates(file, pos, result.candidates);
  std::fclose(file);

  if (result.count == 0) {
    ++state.missCount;
    result.outcome = BookOutcome::Missed;
    return;
  }
  SeedRandom(state.seedSource());
  int chosen = ChooseBookCandidate(result.candidates, result.count, Random32());
  if (chosen < 0) {
    chosen = result.count - 1;
    state.missCount = 0;
  }
  result.outcome = BookOutcome::Chosen;
  result.move = result.candidates[chosen].move;
  result.score = result.candidates[chosen].weight;
}
