#pragma once

// The opening book: a text file read afresh at every lookup, one candidate a
// line (move, weight, FEN board and side).

#include <cstdint>

#include "board/position.h"

// Whether the book position has the game key as read or mirrored; in the
// second case the book position and the move are left mirrored.
bool BookMatch(Position& bookPosition, ZobristKey gameKey, Move& move);
std::uint32_t Random32();

// The seed of one lookup's draw, from the wall clock in microseconds and the
// process id, so that engines started in the same second open differently.
std::uint32_t BookSeed(std::uint64_t microseconds, std::uint32_t processId);
// BookSeed of this moment's wall clock and of this process.
std::uint32_t SeedOfThisMoment();
using BookSeedSource = std::uint32_t (*)();

// What the lookups of one engine share: the misses of its game so far and
// where each draw takes its seed from. The engine that plays the game owns
// it; a new game (or "loadbook") sets the count back to 0.
struct BookState {
  std::uint32_t missCount = 0;  // lookups without a move; at 3 the book is no longer opened
  BookSeedSource seedSource = SeedOfThisMoment;
};

// One lookup collects at most this many candidates; further lines are ignored.
constexpr int BookCandidateCapacity = 256;

struct BookCandidate {
  Move move;              // for the game position
  std::int16_t weight;
  Move written = NoMove;  // as the line writes it: for a colour-mirrored line, the mirror of `move`
};

// How a lookup ended.
enum class BookOutcome {
  Closed,      // too many lookups found nothing: the book is left closed
  OpenFailed,  // no regular file of that name could be read
  Missed,      // the book holds no usable line for the game position
  Chosen,      // a candidate was drawn
};

// What a lookup found. It prints nothing: the search reports it.
struct BookLookupResult {
  BookOutcome outcome;
  int count;  // candidates, in file order
  BookCandidate candidates[BookCandidateCapacity];
  Move move;  // the drawn candidate's move for the game position; NoMove unless Chosen
  int score;  // its weight
};

// `pos` is the game position; it is restored before the lookup returns.
// A miss counts in `state`, and the draw is seeded from its source.
void BookLookup(const char* fileName, Position& pos, BookState& state, BookLookupResult& result);

// The weighted draw of a lookup: the index of the candidate that `random`
// selects, each with a chance proportional to its weight (all equal when the
// weights sum to 0), or -1 when negative weights leave none selected.
int ChooseBookCandidate(const BookCandidate* candidates, int count, std::uint32_t random);
