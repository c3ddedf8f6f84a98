// Process start-up, the choice of protocol, and the command loop and line
// dispatch that every protocol runs through its record.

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
#include "shell/named_positions.h"
#include "shell/notice.h"
#include "shell/text.h"
#include "shell/uci.h"
#include "shell/ucci.h"

namespace {

// The protocols a first line can name.
constexpr const Protocol* Protocols[] = {&Ucci, &Uci};

const Protocol* NamedProtocol(const char* name) {
  for (const Protocol* protocol : Protocols)
    if (std::strcmp(name, protocol->name) == 0) return protocol;
  return nullptr;
}

// The protocol is chosen for good: the handshake, then its command loop.
[[noreturn]] void RunProtocol(ShellEngine& engine, const Protocol& protocol) {
  engine.protocol = &protocol;
  engine.manager.report = protocol.report;
  protocol.handshake(engine);
  SetPosition(engine.gamePosition, protocol.firstPosition);
  for (;;) {
    HandleCommandLine(engine);
    ExitAtEndOfInput();
    IdleSleep();
  }
}

}  // namespace

void StartUp(ShellEngine& engine) {
  PrepareStandardOutput();
  WriteLine("protocol UCCI");
  engine.manager.pollInput = PollDuringSearch;
  engine.manager.report = engine.protocol->report;
  if (!AllocateHash(engine.table, engine.options.hashMegabytes)) {
    WriteLine("alloc hash fail");
    std::exit(1);
  }
  InitTables();
}

void ReadInputLine(const Protocol& protocol, char line[CommandLineCapacity]) {
  if (!ReadCommandLine(line, CommandLineCapacity))
    WriteNotice(protocol, "command line too long, limit %zu characters", CommandLineCapacity - 1);
}

void ProtocolSelection(ShellEngine& engine) {
  static char line[CommandLineCapacity];  // static: the loop never returns to this frame
  for (;;) {
    ReadInputLine(*engine.protocol, line);
    char* name = SkipBlanks(line);
    LowerCase(name);
    if (const Protocol* protocol = NamedProtocol(name)) RunProtocol(engine, *protocol);
    if (std::strcmp(name, "quit") == 0) {
      WriteLine("bye");
      std::exit(0);
    }
    if (*name != '\0' && std::strcmp(name, "acci") != 0) WriteLine("unknown protocol: %s", line);
    ExitAtEndOfInput();
    IdleSleep();
  }
}

void HandleCommandLine(ShellEngine& engine) {
  const Protocol& protocol = *engine.protocol;
  // On the stack, not shared: a command read during a search must not
  // overwrite the line of the "go" that started it.
  char line[CommandLineCapacity];
  ReadInputLine(protocol, line);
  char* cursor = SkipBlanks(line);
  if (*cursor == '\0') return;
  if (const Command* row = FindCommand(protocol.commands, cursor))
    row->run(engine, SkipBlanks(cursor), line);
  else
    protocol.unknownCommand(protocol, line);
}

void ExitAtEndOfInput() {
  // Nobody is left to send a command or read an answer: a front end that
  // died must not leave the engine behind.
  if (InputExhausted()) std::exit(0);
}

void PollDuringSearch(Engine& searchEngine) {
  ShellEngine& engine = ShellOf(searchEngine);
  SearchStatus& status = engine.manager.status;
  // Every line already waiting is handled, up to and including a "stop" or
  // "quit"; the lines behind a "stop" wait for the command loop, so that a
  // "position" and "go" sent right after it are not lost.
  while (!status.stopRequested && InputPending()) {
    if (InputExhausted()) {
      // A search with a limit finishes and answers; one that would wait for
      // "ponderhit" or "stop" for ever ends now.
      if (WaitsForStop(engine.manager)) OnStop(status);
      return;
    }
    HandleCommandLine(engine);
  }
}
