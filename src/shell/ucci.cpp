// The UCCI command loop: handshake, classification and dispatch.

#include "shell/ucci.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/position.h"
#include "movegen/movelist.h"
#include "platform/clock.h"
#include "platform/output.h"
#include "search/helpers.h"
#include "search/status.h"
#include "shell/board_display.h"
#include "shell/command_table.h"
#include "shell/debug_command.h"
#include "shell/extensions.h"
#include "shell/go.h"
#include "shell/named_positions.h"
#include "shell/options.h"
#include "shell/position_command.h"
#include "shell/protocol.h"
#include "shell/text.h"

namespace {

struct Command {
  const char* word;
  Match match;
  CommandCode code;
  CommandHandler run;
};

// The moves of "banmoves", until the next "position"; what is not move text
// is passed over.
void BanMoves(Engine& engine, const char* argument, const char*) {
  MoveList& bannedMoves = engine.bannedMoves;
  bannedMoves.count = 0;
  for (const char* cursor = SkipBlanks(argument); *cursor != '\0'; cursor = SkipBlanks(cursor)) {
    const std::size_t length = std::strcspn(cursor, " \t");
    if (length == 4 && IsMoveText(cursor) && bannedMoves.count < MoveListCapacity)
      bannedMoves.moves[bannedMoves.count++] = TextToMove(cursor);
    cursor += length;
  }
}

void PositionCommand(Engine& engine, const char* argument, const char*) { RunPosition(engine, argument); }

void DebugCommand(Engine&, const char* argument, const char*) { RunDebug(argument); }
void SetOptionCommand(Engine& engine, const char* argument, const char*) { RunSetOption(engine, argument, Protocol::Ucci); }
void PonderHitCommand(Engine& engine, const char*, const char*) { OnPonderHit(engine.manager.status); }
void StopCommand(Engine& engine, const char*, const char*) { OnStop(engine.manager.status); }
void IsReadyCommand(Engine&, const char*, const char*) { WriteLine("readyok"); }

void GoCommand(Engine& engine, const char* argument, const char*) {
  if (!IsSearching(engine.manager.status)) Go(engine, argument);  // never a search inside a search
}

[[noreturn]] void QuitCommand(Engine& engine, const char*, const char*) {
  // Also during a search: the helpers stop before the engine they use goes.
  StopHelpers(engine);
  WriteLine("bye");
  std::exit(0);
}

void StatusCommand(Engine& engine, const char*, const char*) {
  WriteLine(IsSearching(engine.manager.status) ? "busy" : "idle");
}

template <CommandCode code>
void SwitchCommand(Engine& engine, const char* argument, const char* line) {
  RunSwitchCommand(engine, code, argument, line);
}

void EndBookCommand(Engine&, const char*, const char*) {}
void TimeCommand(Engine& engine, const char*, const char*) { RunTime(engine); }
void GetSpecialFenCommand(Engine&, const char* argument, const char*) { RunGetSpecialFen(argument); }
void GetCurFenCommand(Engine& engine, const char*, const char*) { RunGetCurFen(engine); }
void ScoreCommand(Engine& engine, const char*, const char*) { RunScore(engine); }
void SearchDepthMinCommand(Engine& engine, const char* argument, const char*) { RunSearchDepthMin(engine, argument); }
void ClearHashCommand(Engine& engine, const char*, const char*) { RunClearHash(engine); }
void BoardCommand(Engine& engine, const char*, const char*) { PrintBoard(engine.gamePosition); }

// Tested in this order: the Head rows on the line as it is, then the others
// on the lower-cased line. "position", "debug" and "setoption" compare only
// their first 8, 5 and 9 characters; "checksearchstop" comes before
// "checksearch", of which it is an extension.
constexpr Command Commands[] = {
    {"position",        Match::Head,   CommandCode::Position,        PositionCommand},
    {"debug",           Match::Head,   CommandCode::Debug,           DebugCommand},
    {"setoption",       Match::Head,   CommandCode::SetOption,       SetOptionCommand},
    {"ponderhit",       Match::Whole,  CommandCode::PonderHit,       PonderHitCommand},
    {"ponderhit draw",  Match::Whole,  CommandCode::PonderHit,       PonderHitCommand},  // the opponent offers a draw
    {"stop",            Match::Whole,  CommandCode::Stop,            StopCommand},
    {"isready",         Match::Whole,  CommandCode::IsReady,         IsReadyCommand},
    {"go",              Match::Prefix, CommandCode::Go,              GoCommand},
    {"quit",            Match::Whole,  CommandCode::Quit,            QuitCommand},
    {"status",          Match::Whole,  CommandCode::Status,          StatusCommand},
    {"nullmove",        Match::Prefix, CommandCode::NullMove,        SwitchCommand<CommandCode::NullMove>},
    {"history",         Match::Prefix, CommandCode::History,         SwitchCommand<CommandCode::History>},
    {"openbook",        Match::Prefix, CommandCode::OpenBook,        SwitchCommand<CommandCode::OpenBook>},
    {"endbook",         Match::Prefix, CommandCode::EndBook,         EndBookCommand},
    {"time",            Match::Whole,  CommandCode::Time,            TimeCommand},
    {"getspecialfen",   Match::Prefix, CommandCode::GetSpecialFen,   GetSpecialFenCommand},
    {"getcurfen",       Match::Prefix, CommandCode::GetCurFen,       GetCurFenCommand},
    {"score",           Match::Whole,  CommandCode::Score,           ScoreCommand},
    {"checksearchstop", Match::Prefix, CommandCode::CheckSearchStop, SwitchCommand<CommandCode::CheckSearchStop>},
    {"checksearch",     Match::Prefix, CommandCode::CheckSearch,     SwitchCommand<CommandCode::CheckSearch>},
    {"searchdepthmin",  Match::Prefix, CommandCode::SearchDepthMin,  SearchDepthMinCommand},
    {"useeasy",         Match::Prefix, CommandCode::UseEasy,         SwitchCommand<CommandCode::UseEasy>},
    {"usebad",          Match::Prefix, CommandCode::UseBad,          SwitchCommand<CommandCode::UseBad>},
    {"useearly",        Match::Prefix, CommandCode::UseEarly,        SwitchCommand<CommandCode::UseEarly>},
    {"useendgame",      Match::Prefix, CommandCode::UseEndgame,      SwitchCommand<CommandCode::UseEndgame>},
    {"clearhash",       Match::Prefix, CommandCode::ClearHash,       ClearHashCommand},
    {"banmoves",        Match::Prefix, CommandCode::BanMoves,        BanMoves},
    {"d",               Match::Whole,  CommandCode::Board,           BoardCommand},
};

}  // namespace

void FormatBuildDate(const char* date, const char* time, char text[BuildDateSize]) {
  std::snprintf(text, BuildDateSize, "%.3s %d %.4s %.8s", date, std::atoi(date + 4), date + 7, time);
}

void Handshake(Engine& engine) {
  char birth[BuildDateSize];
  FormatBuildDate(__DATE__, __TIME__, birth);
  WriteLine("id name zelka " ZELKA_VERSION);
  WriteLine("id copyright %s", ZELKA_COPYRIGHT);
  WriteLine("id author qorvel");
  WriteLine("id user Unknown User");
  WriteLine("id birth %s", birth);
  // Front ends read the options up to "ucciok".
  SetOptionDefaults();
  PrintOptions(Protocol::Ucci);
  WriteLine("ucciok");
  SetPosition(engine.gamePosition, MiddleGameText);
}

void RunUcci(Engine& engine) {
  Handshake(engine);
  RunCommandLoop(engine, HandleCommandLine);
}

void HandleCommandLine(Engine& engine) {
  HandleLine(Commands, engine, [](const char* line) { WriteLine("unknown UCCI command: %s", line); });
}

CommandCode ClassifyCommand(char*& cursor) {
  const Command* command = FindCommand(Commands, cursor);
  if (command != nullptr) return command->code;
  return *cursor == '\0' ? CommandCode::Empty : CommandCode::Unknown;
}
