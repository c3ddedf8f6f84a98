#pragma once

// The words of "go" in both protocols, read into one record. UCCI's clock is
// "time" and "increment" in whole seconds; UCI's is each side's "wtime",
// "btime", "winc" and "binc" in milliseconds, which UCCI reads too. The
// values are held in seconds.

#include <string>
#include <vector>

#include "board/position.h"
#include "movegen/movelist.h"

// The groups of words a protocol reads, as bits.
using GoWordGroups = unsigned;
constexpr GoWordGroups SharedGoWords = 1;  // both protocols': the limits and UCI's clock
constexpr GoWordGroups UcciGoWords = 2;    // "time", "increment", the opponent's clock, "draw"
constexpr GoWordGroups UciGoWords = 4;     // "mate", "searchmoves"

// Why a "go" is refused: a value missing, out of range or not a number.
enum class GoFault {
  None,
  NoDepthValue,
  DepthOutOfRange,
  NoMovesToGoValue,
  NegativeMovesToGo,
  NoTimeValue,
  NoIncrementValue,
  NoNodesValue,
  NoMilliseconds,    // after "movetime", "wtime", "btime", "winc" or "binc"
  NoMateValue,
  MateOutOfRange,
  IllegalSearchMove,
  NotANumber,     // a word where the number of `faultWord` belongs: `faultValue`
  NegativeValue,  // a time, an increment or a node count below 0
};

struct GoArguments {
  int depth = -1;
  int movesToGo = -1;
  double time = -1.0;       // UCCI's "time": seconds
  double increment = -1.0;  // UCCI's "increment": seconds
  // UCI's clock of each side, by Side (Red is "w"), and "movetime"; seconds.
  double sideTime[3] = {-1.0, -1.0, -1.0};
  double sideIncrement[3] = {-1.0, -1.0, -1.0};
  double moveTime = -1.0;
  long long nodes = -1;
  int mate = -1;            // moves
  bool timeGiven = false;   // "time"
  bool clockWordsGiven = false;  // "movestogo", "increment" or a word of UCI's clock
  bool ponder = false;
  MoveList searchMoves{};   // "searchmoves": the root moves allowed, none for all
  std::vector<std::string> unknownWords;  // skipped, in their order
  GoFault fault = GoFault::None;
  std::string faultWord;    // the word of the fault: a move, or the word whose value it is
  std::string faultValue;   // the value refused, as written
  const char* faultUnit = "";  // what the value of `faultWord` counts: "plies", "milliseconds", ...
};

// Reads the (lower-cased) words of `argument` that belong to `groups`, up to
// the first fault; the others are skipped. Moves after "searchmoves" are
// tested in `pos`.
GoArguments ParseGoArguments(const char* argument, GoWordGroups groups, Position& pos);
// The fault in English, naming the word and what it needs.
std::string GoFaultText(const GoArguments& go);
