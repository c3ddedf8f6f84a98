/*
 * Answers each command with a line of output or hands it to the search or the board printer, all
 * handlers sharing one signature so that command tables can point to them.
 */
#include "shell/common_commands.h"

#include <cstdlib>

#include "platform/output.h"
#include "search/helpers.h"
#include "search/status.h"
#include "shell/board_display.h"
#include "shell/go.h"
#include "shell/protocol.h"
#include "shell/shell_engine.h"

void IsReadyCommand(ShellEngine&, const char*, const char*) { WriteLine("readyok"); }
void StopCommand(ShellEngine& engine, const char*, const char*) { OnStop(engine.manager.status); }
void PonderHitCommand(ShellEngine& engine, const char*, const char*) { OnPonderHit(engine.manager.status); }

void GoCommand(ShellEngine& engine, const char* argument, const char*) {
  // A "go" dropped here prints nothing, not even the no-move line.
  if (!IsSearching(engine.manager.status)) Go(engine, argument);
}

void QuitCommand(ShellEngine& engine, const char*, const char*) {
  // The helpers stop before the engine they use goes.
  StopHelpers(engine);
  if (engine.protocol->farewell != nullptr) WriteLine("%s", engine.protocol->farewell);
  // std::exit does not unwind the stack, so a search under way is never returned to.
  std::exit(0);
}

void BoardCommand(ShellEngine& engine, const char*, const char*) { PrintBoard(engine.gamePosition); }
