// Process start-up, the choice of protocol and the line reader they share.

#include "shell/protocol.h"

#include <cstdlib>
#include <cstring>

#include "board/tables.h"
#include "hash/tt.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/input.h"
#include "platform/output.h"
#include "search/engine.h"
#include "search/status.h"
#include "shell/notice.h"
#include "shell/text.h"
#include "shell/uci.h"
#include "shell/ucci.h"
#include "shell/ucci_report.h"

namespace {

// The handler of the protocol that runs, for the command loop and the polls.
LineHandler commandHandler = HandleCommandLine;

}  // namespace

void StartUp(Engine& engine) {
  PrepareStandardOutput();
  WriteLine("protocol UCCI");
  engine.manager.pollInput = PollDuringSearch;
  engine.manager.report = UcciReport;
  if (!AllocateHash(engine.table)) {
    WriteLine("alloc hash fail");
    std::exit(1);
  }
  InitTables();
}

void ReadInputLine(char line[CommandLineCapacity]) {
  if (!ReadCommandLine(line, CommandLineCapacity))
    WriteNotice("command line too long, limit %zu characters", CommandLineCapacity - 1);
}

void ProtocolSelection(Engine& engine) {
  static char line[CommandLineCapacity];  // static: the loops never return to this frame
  for (;;) {
    ReadInputLine(line);
    char* name = SkipBlanks(line);
    LowerCase(name);
    if (std::strcmp(name, "ucci") == 0) RunUcci(engine);
    if (std::strcmp(name, "uci") == 0) RunUci(engine);
    if (std::strcmp(name, "quit") == 0) {
      WriteLine("bye");
      std::exit(0);
    }
    if (*name != '\0' && std::strcmp(name, "acci") != 0) WriteLine("unknown protocol: %s", line);
    ExitAtEndOfInput();
    IdleSleep();
  }
}

void RunCommandLoop(Engine& engine, LineHandler handler) {
  commandHandler = handler;
  for (;;) {
    commandHandler(engine);
    ExitAtEndOfInput();
    IdleSleep();
  }
}

void ExitAtEndOfInput() {
  // Nobody is left to send a command or read an answer: a front end that
  // died must not leave the engine behind.
  if (InputExhausted()) std::exit(0);
}

void PollDuringSearch(Engine& engine) {
  SearchStatus& status = engine.manager.status;
  // Every line already waiting is handled, up to and including a "stop" or
  // "quit"; the lines behind a "stop" wait for the command loop, so that a
  // "position" and "go" sent right after it are not lost.
  while (!status.stopRequested && InputPending()) {
    if (InputExhausted()) {
      // A search with a limit finishes and answers; one that would wait for
      // "ponderhit" or "stop" for ever ends now.
      if (IsAnswerHeld(engine.manager)) OnStop(status);
      return;
    }
    commandHandler(engine);
  }
}
