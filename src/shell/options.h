#pragma once

// The engine's options: their values as typed fields, the table that gives
// each its name, kind, bounds, default and deferral rule, the handshake's
// announcement built from it, and "setoption".

#include <string>

#include "hash/tt.h"
#include "search/helpers.h"
#include "search/limits.h"
#include "search/multipv.h"

struct ShellEngine;
struct Protocol;

// The values of the options, each default its initial value. What a value
// does beyond being held (a table resized, a switch of the search set) is the
// option's effect in the table of options.cpp.
struct EngineOptions {
  int hashMegabytes = DefaultHashMegabytes;
  bool ponder = false;  // only held: pondering follows the "go" command
  std::string bookFile = "book.dat";  // as written, letter case kept
  bool ownBook = true;
  int nullMoveReduction = 2;
  bool historyPruning = true;
  int moveOverheadMilliseconds = 100;  // what every move costs beyond the search
  int multiPv = 1;
  int threads = MinThreads;
  // The style of play, as the index of its choice: 0 "classic", 1 "strong"
  // (the order of SearchStyle).
  int style = 0;
  // The network of the strong style: a file, or empty for the one built in.
  std::string evalFile;
  // The options whose effect waits for the running search to end, by their
  // bit in the table; 0 when none waits.
  unsigned waiting = 0;
};

// The groups of options a protocol announces, as bits.
using OptionGroups = unsigned;
constexpr OptionGroups EngineOptionGroup = 1;  // the engine's own, in every handshake
// What UCI front ends expect beside them: a book switch, a button that
// empties the table and the variant.
constexpr OptionGroups FrontEndOptionGroup = 2;

// One "option name ..." line for every option the protocol announces.
void PrintOptions(const ShellEngine& engine);
// "true", "yes", "on" and "1"; a check option also reads "false", "no",
// "off" and "0", and refuses any other word.
bool IsTrueWord(const char* text);
// "setoption" with its argument as written: "loadbook", "newgame", or an
// option the protocol announces and its value, as "<name> <value>" (the name
// in any letter case, the longest that fits) or as "name <name> value
// <value>". False, with a notice, when it names no option; a refused value
// prints a notice too, and the option keeps its value.
bool RunSetOption(ShellEngine& engine, const char* argument);
// A new game: the table and the ordering tables emptied, and the book opened
// again, so that a match manager that keeps one engine running for many
// games does not play all but the first without it.
void NewGame(ShellEngine& engine);
// The effects that waited for the search, now that it has ended.
void ApplyDeferredOptions(ShellEngine& engine);
