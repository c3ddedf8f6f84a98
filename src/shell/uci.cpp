// The UCI command loop: handshake, command table and dispatch. Many front
// ends leave out the word "position" (the cyclone dialect): a line that
// starts with "startpos" or "fen" is a position too.

#include "shell/uci.h"

#include <cstdlib>
#include <cstring>

#include "platform/output.h"
#include "search/engine.h"
#include "search/helpers.h"
#include "search/status.h"
#include "shell/board_display.h"
#include "shell/command_table.h"
#include "shell/go.h"
#include "shell/named_positions.h"
#include "shell/notice.h"
#include "shell/options.h"
#include "shell/position_command.h"
#include "shell/protocol.h"
#include "shell/text.h"
#include "shell/uci_go.h"
#include "shell/uci_report.h"

namespace {

struct UciCommand {
  const char* word;
  Match match;
  CommandHandler run;
};

void UciCommandHandler(Engine&, const char*, const char*) { UciHandshake(); }

// "debug on|off" asks for extra output, which this engine does not print.
void DebugCommand(Engine&, const char* argument, const char*) {
  if (std::strcmp(argument, "on") != 0 && std::strcmp(argument, "off") != 0)
    WriteNotice("debug takes on or off, not \"%s\"", argument);
}

void IsReadyCommand(Engine&, const char*, const char*) { WriteLine("readyok"); }

void SetOptionCommand(Engine& engine, const char* argument, const char*) {
  if (!RunSetOption(engine, argument, Protocol::Uci)) WriteNotice("setoption names no option of this engine: %s", argument);
}

void NewGameCommand(Engine& engine, const char*, const char*) { NewGame(engine); }

// An accepted position replaces the game position; a refused one keeps it
// and every "go" is refused until the next accepted one.
void SetUciPosition(Engine& engine, const char* text) {
  if (!AcceptPosition(engine, text)) WriteNotice("position refused: %s", engine.positionRefusal.c_str());
}

void PositionCommand(Engine& engine, const char* argument, const char*) { SetUciPosition(engine, argument); }
// The cyclone form: the line itself is the position, "startpos ..." or "fen ...".
void CyclonePositionCommand(Engine& engine, const char*, const char* line) { SetUciPosition(engine, SkipBlanks(line)); }

void GoCommand(Engine& engine, const char* argument, const char*) {
  if (!IsSearching(engine.manager.status)) UciGo(engine, argument);  // never a search inside a search
}

void StopCommand(Engine& engine, const char*, const char*) { OnStop(engine.manager.status); }
void PonderHitCommand(Engine& engine, const char*, const char*) { OnPonderHit(engine.manager.status); }
[[noreturn]] void QuitCommand(Engine& engine, const char*, const char*) {
  // Also during a search: the helpers stop before the engine they use goes.
  StopHelpers(engine);
  std::exit(0);
}
void BoardCommand(Engine& engine, const char*, const char*) { PrintBoard(engine.gamePosition); }

// Each word in any letter case, as a whole word; the line keeps its case, so
// that FEN letters and a book's file name reach their handlers as written.
constexpr UciCommand UciCommands[] = {
    {"uci",         Match::Word, UciCommandHandler},
    {"debug",       Match::Word, DebugCommand},
    {"isready",     Match::Word, IsReadyCommand},
    {"setoption",   Match::Word, SetOptionCommand},
    {"ucinewgame",  Match::Word, NewGameCommand},
    {"position",    Match::Word, PositionCommand},
    {"startpos",    Match::Word, CyclonePositionCommand},
    {"fen",         Match::Word, CyclonePositionCommand},
    {"go",          Match::Word, GoCommand},
    {"stop",        Match::Word, StopCommand},
    {"ponderhit",   Match::Word, PonderHitCommand},
    {"quit",        Match::Word, QuitCommand},
    {"d",           Match::Word, BoardCommand},
};

}  // namespace

void UciHandshake() {
  WriteLine("id name zelka " ZELKA_VERSION);
  WriteLine("id author qorvel");
  PrintOptions(Protocol::Uci);
  WriteLine("uciok");
}

void RunUci(Engine& engine) {
  SetActiveProtocol(Protocol::Uci);
  engine.manager.report = UciReport;
  SetOptionDefaults();
  UciHandshake();
  // UCI front ends expect the initial position until they send another.
  SetPosition(engine.gamePosition, StartPositionText);
  RunCommandLoop(engine, HandleUciCommandLine);
}

void HandleUciCommandLine(Engine& engine) {
  HandleLine(UciCommands, engine, [](const char* line) { WriteNotice("unknown command: %s", SkipBlanks(line)); });
}
