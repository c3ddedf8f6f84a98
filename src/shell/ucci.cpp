// UCCI: its handshake, its command table and its handlers, and the record
// that holds them with UCCI's texts.

#include "shell/ucci.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/position.h"
#include "movegen/movelist.h"
#include "platform/output.h"
#include "search/status.h"
#include "search/switches.h"
#include "shell/common_commands.h"
#include "shell/debug_command.h"
#include "shell/extensions.h"
#include "shell/named_positions.h"
#include "shell/notice.h"
#include "shell/options.h"
#include "shell/position_command.h"
#include "shell/protocol.h"
#include "shell/text.h"
#include "shell/ucci_go_faults.h"
#include "shell/ucci_report.h"

namespace {

// The moves of "banmoves", until the next "position"; what is not move text
// is passed over.
void BanMoves(ShellEngine& engine, const char* argument, const char*) {
  MoveList& bannedMoves = engine.bannedMoves;
  bannedMoves.count = 0;
  for (const char* cursor = SkipBlanks(argument); *cursor != '\0'; cursor = SkipBlanks(cursor)) {
    const std::size_t length = std::strcspn(cursor, " \t");
    if (length == 4 && IsMoveText(cursor) && bannedMoves.count < MoveListCapacity)
      bannedMoves.moves[bannedMoves.count++] = TextToMove(cursor);
    cursor += length;
  }
}

void PositionCommand(ShellEngine& engine, const char* argument, const char*) { RunPosition(engine, argument); }
void DebugCommand(ShellEngine&, const char* argument, const char*) { RunDebug(argument); }
void SetOptionCommand(ShellEngine& engine, const char* argument, const char*) { RunSetOption(engine, argument); }

void StatusCommand(ShellEngine& engine, const char*, const char*) {
  WriteLine(IsSearching(engine.manager.status) ? "busy" : "idle");
}

template <bool SearchSwitches::*value>
void SwitchCommand(ShellEngine& engine, const char* argument, const char* line) {
  RunSwitchCommand(engine, value, argument, line);
}

void EndBookCommand(ShellEngine&, const char*, const char*) {}
void TimeCommand(ShellEngine& engine, const char*, const char*) { RunTime(engine); }
void GetSpecialFenCommand(ShellEngine&, const char* argument, const char*) { RunGetSpecialFen(argument); }
void GetCurFenCommand(ShellEngine& engine, const char*, const char*) { RunGetCurFen(engine); }
void ScoreCommand(ShellEngine& engine, const char*, const char*) { RunScore(engine); }
void SearchDepthMinCommand(ShellEngine& engine, const char* argument, const char*) { RunSearchDepthMin(engine, argument); }
void ClearHashCommand(ShellEngine& engine, const char*, const char*) { RunClearHash(engine); }

// Tested in this order: the Head rows on the line as it is, then the others
// on the lower-cased line. "position", "debug" and "setoption" compare only
// their first 8, 5 and 9 characters; "checksearchstop" comes before
// "checksearch", of which it is an extension.
constexpr Command UcciCommands[] = {
    {"position",        Match::Head,   PositionCommand},
    {"debug",           Match::Head,   DebugCommand},
    {"setoption",       Match::Head,   SetOptionCommand},
    {"ponderhit",       Match::Whole,  PonderHitCommand},
    {"ponderhit draw",  Match::Whole,  PonderHitCommand},  // the opponent offers a draw
    {"stop",            Match::Whole,  StopCommand},
    {"isready",         Match::Whole,  IsReadyCommand},
    {"go",              Match::Prefix, GoCommand},
    {"quit",            Match::Whole,  QuitCommand},
    {"status",          Match::Whole,  StatusCommand},
    {"nullmove",        Match::Prefix, SwitchCommand<&SearchSwitches::nullmove>},
    {"history",         Match::Prefix, SwitchCommand<&SearchSwitches::history>},
    {"openbook",        Match::Prefix, SwitchCommand<&SearchSwitches::openbook>},
    {"endbook",         Match::Prefix, EndBookCommand},
    {"time",            Match::Whole,  TimeCommand},
    {"getspecialfen",   Match::Prefix, GetSpecialFenCommand},
    {"getcurfen",       Match::Prefix, GetCurFenCommand},
    {"score",           Match::Whole,  ScoreCommand},
    {"checksearchstop", Match::Prefix, SwitchCommand<&SearchSwitches::checksearchstop>},
    {"checksearch",     Match::Prefix, SwitchCommand<&SearchSwitches::checksearch>},
    {"searchdepthmin",  Match::Prefix, SearchDepthMinCommand},
    {"useeasy",         Match::Prefix, SwitchCommand<&SearchSwitches::useeasy>},
    {"usebad",          Match::Prefix, SwitchCommand<&SearchSwitches::usebad>},
    {"useearly",        Match::Prefix, SwitchCommand<&SearchSwitches::useearly>},
    {"useendgame",      Match::Prefix, SwitchCommand<&SearchSwitches::useendgame>},
    {"clearhash",       Match::Prefix, ClearHashCommand},
    {"banmoves",        Match::Prefix, BanMoves},
    {"d",               Match::Whole,  BoardCommand},
};

void UcciHandshake(ShellEngine& engine) {
  char birth[BuildDateSize];
  FormatBuildDate(__DATE__, __TIME__, birth);
  WriteLine("id name zelka " ZELKA_VERSION);
  WriteLine("id copyright %s", ZELKA_COPYRIGHT);
  WriteLine("id author qorvel");
  WriteLine("id user Unknown User");
  WriteLine("id birth %s", birth);
  // Front ends read the options up to "ucciok".
  PrintOptions(engine);
  WriteLine("ucciok");
}

// The line as it came, blanks and all.
void UnknownCommand(const Protocol&, const char* line) { WriteLine("unknown UCCI command: %s", line); }

}  // namespace

void FormatBuildDate(const char* date, const char* time, char text[BuildDateSize]) {
  std::snprintf(text, BuildDateSize, "%.3s %d %.4s %.8s", date, std::atoi(date + 4), date + 7, time);
}

constexpr Protocol Ucci = {
    .name = "ucci",
    .handshake = UcciHandshake,
    .firstPosition = MiddleGameText,
    .commands = UcciCommands,
    .unknownCommand = UnknownCommand,
    .report = UcciReport,
    .notices = UcciNotices,
    .options = EngineOptionGroup,
    .announcesDefaults = false,
    // UCI's clock too, so that a front end that mixes the two is never left waiting.
    .goWords = SharedGoWords | UcciGoWords,
    .skippedGoWord = {"unknown command:", ""},
    .goFaultText = UcciGoFaultText,
    .refusedPosition = "",
    .noMove = "nobestmove",
    .farewell = "bye",
};
