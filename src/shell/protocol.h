#pragma once

// A protocol as one record: everything in which UCCI and UCI differ, chosen
// once by the line that names it, and the process start-up, the choice and
// the command loop that run whichever it is. A third protocol is one more
// record (and the files of its handlers and its reporter) in `Protocols`.

#include <cstddef>
#include <string>

#include "platform/input.h"
#include "search/report.h"
#include "shell/command_table.h"
#include "shell/go_arguments.h"
#include "shell/notice.h"
#include "shell/options.h"
#include "shell/shell_engine.h"

struct Protocol {
  const char* name;  // the line that chooses it, in any letter case
  // The "id" lines, the announced options and the line that ends them.
  void (*handshake)(ShellEngine& engine);
  const char* firstPosition;  // the game position until the front end sends one
  CommandTable commands;
  // A line that is no command: the whole line, lower-cased past its blanks.
  void (*unknownCommand)(const Protocol& protocol, const char* line);
  Reporter report;
  NoticeForm notices;  // also the reporter's
  OptionGroups options;   // the options it announces and "setoption" sets
  bool announcesDefaults;  // the handshake names the default, else the value the option has
  GoWordGroups goWords;   // the words of "go" it reads
  Quote skippedGoWord;    // a notice for each word of "go" it does not read
  // The answer to a "go" that does not search: its reason as a notice
  // (a refused position's reason behind `refusedPosition`), then `noMove`.
  std::string (*goFaultText)(const GoArguments& go);
  const char* refusedPosition;
  const char* noMove;
  const char* farewell;  // the answer to "quit"; nullptr for none
};

// Prints "protocol UCCI", allocates the transposition table (exit status 1
// when that fails) and builds the tables.
void StartUp(ShellEngine& engine);
// Reads lines until one names a protocol (then runs its handshake and its
// command loop for good) or "quit".
[[noreturn]] void ProtocolSelection(ShellEngine& engine);
// Reads one command line and runs its row of the protocol's command table.
// Also runs inside a search, through PollDuringSearch.
void HandleCommandLine(ShellEngine& engine);
// Called by the search's periodic check: unless a stop was requested, reads
// and handles the command lines that are waiting, up to a "stop". At the end
// of input it stops a search that waits for "ponderhit" or "stop".
void PollDuringSearch(Engine& engine);
// Ends the process with status 0 once the end of input has been read.
void ExitAtEndOfInput();
// Reads one command line. A line too long for the buffer is refused with a
// notice and reads as an empty line.
void ReadInputLine(const Protocol& protocol, char line[CommandLineCapacity]);
