// The UCI command loop: handshake, command table and dispatch. Many front
// ends leave out the word "position" (the cyclone dialect): a line that
// starts with "startpos" or "fen" is a position too.

#include "shell/uci.h"

#include <cstdlib>
#include <cstring>

#include "platform/output.h"
#include "search/driver.h"
#include "search/limits.h"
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

namespace {

struct UciCommand {
  const char* word;
  Match match;
  CommandHandler run;
};

void UciCommandHandler(const char*, const char*) { UciHandshake(); }

// "debug on|off" asks for extra output, which this engine does not print.
void DebugCommand(const char* argument, const char*) {
  if (std::strcmp(argument, "on") != 0 && std::strcmp(argument, "off") != 0)
    WriteNotice("debug takes on or off, not \"%s\"", argument);
}

void IsReadyCommand(const char*, const char*) { WriteLine("readyok"); }

void SetOptionCommand(const char* argument, const char*) {
  if (!RunSetOption(argument, Protocol::Uci)) WriteNotice("setoption names no option of this engine: %s", argument);
}

void NewGameCommand(const char*, const char*) { NewGame(); }

// An accepted position replaces the game position; a refused one keeps it
// and every "go" is refused until the next accepted one.
void SetUciPosition(const char* text) {
  if (!AcceptPosition(text)) WriteNotice("position refused: %s", PositionRefusal().c_str());
}

void PositionCommand(const char* argument, const char*) { SetUciPosition(argument); }
// The cyclone form: the line itself is the position, "startpos ..." or "fen ...".
void CyclonePositionCommand(const char*, const char* line) { SetUciPosition(SkipBlanks(line)); }

void GoCommand(const char* argument, const char*) {
  if (!searchLimits.searching) UciGo(argument);  // never a search inside a search
}

void StopCommand(const char*, const char*) { StopSearch(); }
void PonderHitCommand(const char*, const char*) { PonderHit(); }
[[noreturn]] void QuitCommand(const char*, const char*) { std::exit(0); }
void BoardCommand(const char*, const char*) { PrintBoard(gamePosition); }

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

void RunUci() {
  SetActiveProtocol(Protocol::Uci);
  SetOptionDefaults();
  UciHandshake();
  // UCI front ends expect the initial position until they send another.
  SetPosition(gamePosition, StartPositionText);
  RunCommandLoop(HandleUciCommandLine);
}

void HandleUciCommandLine() {
  HandleLine(UciCommands, [](const char* line) { WriteNotice("unknown command: %s", SkipBlanks(line)); });
}
