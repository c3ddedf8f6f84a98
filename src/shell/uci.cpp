// UCI: its handshake, its command table and its handlers, and the record
// that holds them with UCI's texts. Many front ends leave out the word
// "position" (the cyclone dialect): a line that starts with "startpos" or
// "fen" is a position too.

#include "shell/uci.h"

#include <cstring>

#include "platform/output.h"
#include "shell/common_commands.h"
#include "shell/named_positions.h"
#include "shell/notice.h"
#include "shell/options.h"
#include "shell/position_command.h"
#include "shell/protocol.h"
#include "shell/text.h"
#include "shell/uci_report.h"

namespace {

void UciHandshake(ShellEngine& engine) {
  WriteLine("id name zelka " ZELKA_VERSION);
  WriteLine("id author qorvel");
  PrintOptions(engine);
  WriteLine("uciok");
}

void UciCommandHandler(ShellEngine& engine, const char*, const char*) { UciHandshake(engine); }

// "debug on|off" asks for extra output, which this engine does not print.
void DebugCommand(ShellEngine&, const char* argument, const char*) {
  if (std::strcmp(argument, "on") != 0 && std::strcmp(argument, "off") != 0)
    WriteNotice(Uci, "debug takes on or off, not \"%s\"", argument);
}

void SetOptionCommand(ShellEngine& engine, const char* argument, const char*) { RunSetOption(engine, argument); }

void NewGameCommand(ShellEngine& engine, const char*, const char*) { NewGame(engine); }

// An accepted position replaces the game position; a refused one keeps it
// and every "go" is refused until the next accepted one.
void SetUciPosition(ShellEngine& engine, const char* text) {
  if (!AcceptPosition(engine, text)) WriteNotice(Uci, "position refused: %s", engine.positionRefusal.c_str());
}

void PositionCommand(ShellEngine& engine, const char* argument, const char*) { SetUciPosition(engine, argument); }
// The cyclone form: the line itself is the position, "startpos ..." or "fen ...".
void CyclonePositionCommand(ShellEngine& engine, const char*, const char* line) {
  SetUciPosition(engine, SkipBlanks(line));
}

// Each word in any letter case, as a whole word; the line keeps its case, so
// that FEN letters and a book's file name reach their handlers as written.
constexpr Command UciCommands[] = {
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

void UnknownCommand(const Protocol& protocol, const char* line) {
  WriteNotice(protocol, "unknown command: %s", SkipBlanks(line));
}

}  // namespace

constexpr Protocol Uci = {
    .name = "uci",
    .handshake = UciHandshake,
    // UCI front ends expect the initial position until they send another.
    .firstPosition = StartPositionText,
    .commands = UciCommands,
    .unknownCommand = UnknownCommand,
    .report = UciReport,
    .notices = UciNotices,
    .options = EngineOptionGroup | FrontEndOptionGroup,
    .announcesDefaults = true,
    .goWords = SharedGoWords | UciGoWords,
    .skippedGoWord = {"go: unknown word \"", "\" skipped"},
    .goFaultText = GoFaultText,
    .refusedPosition = "no position to search, the last was refused: ",
    .noMove = "bestmove (none)",
    .farewell = nullptr,
};
