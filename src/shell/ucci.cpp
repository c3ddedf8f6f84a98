// The UCCI command loop: handshake, classification and dispatch.

#include "shell/ucci.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/position.h"
#include "movegen/movelist.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/output.h"
#include "search/limits.h"
#include "shell/debug_command.h"
#include "shell/extensions.h"
#include "shell/go.h"
#include "shell/named_positions.h"
#include "shell/options.h"
#include "shell/position_command.h"
#include "shell/protocol.h"
#include "shell/text.h"

namespace {

enum class Match { Whole, Prefix };

struct CommandWord {
  const char* word;
  Match match;
  CommandCode code;
};

// Tested in this order, after "position" and "debug", on the lower-cased line.
// "checksearchstop" comes before "checksearch", of which it is an extension.
constexpr CommandWord CommandTable[] = {
    {"ponderhit",       Match::Whole,  CommandCode::PonderHit},
    {"ponderhit draw",  Match::Whole,  CommandCode::PonderHit},  // the opponent offers a draw
    {"stop",            Match::Whole,  CommandCode::Stop},
    {"isready",         Match::Whole,  CommandCode::IsReady},
    {"go",              Match::Prefix, CommandCode::Go},
    {"quit",            Match::Whole,  CommandCode::Quit},
    {"status",          Match::Whole,  CommandCode::Status},
    {"nullmove",        Match::Prefix, CommandCode::NullMove},
    {"history",         Match::Prefix, CommandCode::History},
    {"openbook",        Match::Prefix, CommandCode::OpenBook},
    {"endbook",         Match::Prefix, CommandCode::EndBook},
    {"time",            Match::Whole,  CommandCode::Time},
    {"getspecialfen",   Match::Prefix, CommandCode::GetSpecialFen},
    {"getcurfen",       Match::Prefix, CommandCode::GetCurFen},
    {"score",           Match::Whole,  CommandCode::Score},
    {"checksearchstop", Match::Prefix, CommandCode::CheckSearchStop},
    {"checksearch",     Match::Prefix, CommandCode::CheckSearch},
    {"searchdepthmin",  Match::Prefix, CommandCode::SearchDepthMin},
    {"useeasy",         Match::Prefix, CommandCode::UseEasy},
    {"usebad",          Match::Prefix, CommandCode::UseBad},
    {"useearly",        Match::Prefix, CommandCode::UseEarly},
    {"useendgame",      Match::Prefix, CommandCode::UseEndgame},
    {"clearhash",       Match::Prefix, CommandCode::ClearHash},
    {"banmoves",        Match::Prefix, CommandCode::BanMoves},
};

// The moves of "banmoves", until the next "position"; what is not move text
// is passed over.
void BanMoves(const char* argument) {
  bannedMoves.count = 0;
  for (const char* cursor = SkipBlanks(argument); *cursor != '\0'; cursor = SkipBlanks(cursor)) {
    const std::size_t length = std::strcspn(cursor, " \t");
    if (length == 4 && IsMoveText(cursor) && bannedMoves.count < MoveListCapacity)
      bannedMoves.moves[bannedMoves.count++] = TextToMove(cursor);
    cursor += length;
  }
}

void Dispatch(CommandCode code, const char* argument, const char* line) {
  switch (code) {
    case CommandCode::Empty:
      break;
    case CommandCode::Unknown:
      WriteLine("unknown UCCI command: %s", line);
      break;
    case CommandCode::PonderHit:
      if (searchLimits.searching) {
        searchLimits.waitMode = false;
        if (searchLimits.goPonder) searchLimits.answerHeld = false;
      }
      break;
    case CommandCode::Stop:
      stopRequested = true;
      break;
    case CommandCode::IsReady:
      WriteLine("readyok");
      break;
    case CommandCode::SetOption:
      RunSetOption(argument);
      break;
    case CommandCode::Position:
      bannedMoves.count = 0;
      RunPosition(argument);
      break;
    case CommandCode::BanMoves:
      BanMoves(argument);
      break;
    case CommandCode::Go:
      if (!searchLimits.searching) Go(argument);  // never a search inside a search
      break;
    case CommandCode::Debug:
      RunDebug(argument);
      break;
    case CommandCode::Status:
      WriteLine(searchLimits.searching ? "busy" : "idle");
      break;
    case CommandCode::Quit:
      WriteLine("bye");
      std::exit(0);
    case CommandCode::OpenBook:
    case CommandCode::NullMove:
    case CommandCode::History:
    case CommandCode::CheckSearch:
    case CommandCode::CheckSearchStop:
    case CommandCode::UseEasy:
    case CommandCode::UseBad:
    case CommandCode::UseEarly:
    case CommandCode::UseEndgame:
      RunSwitchCommand(code, argument, line);
      break;
    case CommandCode::EndBook:
      break;
    case CommandCode::Time:
      RunTime();
      break;
    case CommandCode::GetSpecialFen:
      RunGetSpecialFen(argument);
      break;
    case CommandCode::GetCurFen:
      RunGetCurFen();
      break;
    case CommandCode::Score:
      RunScore();
      break;
    case CommandCode::SearchDepthMin:
      RunSearchDepthMin(argument);
      break;
    case CommandCode::ClearHash:
      RunClearHash();
      break;
  }
}

}  // namespace

void FormatBuildDate(const char* date, const char* time, char text[BuildDateSize]) {
  std::snprintf(text, BuildDateSize, "%.3s %d %.4s %.8s", date, std::atoi(date + 4), date + 7, time);
}

void Handshake() {
  char birth[BuildDateSize];
  FormatBuildDate(__DATE__, __TIME__, birth);
  WriteLine("id name zelka " ZELKA_VERSION);
  WriteLine("id copyright %s", ZELKA_COPYRIGHT);
  WriteLine("id author qorvel");
  WriteLine("id user Unknown User");
  WriteLine("id birth %s", birth);
  // Front ends read the options up to "ucciok".
  SetOptionDefaults();
  PrintOptions();
  WriteLine("ucciok");
  SetPosition(gamePosition, MiddleGameText);
}

void RunUcci() {
  Handshake();
  CommandLoop();
}

void CommandLoop() {
  for (;;) {
    HandleCommandLine();
    ExitAtEndOfInput();
    IdleSleep();
  }
}

void HandleCommandLine() {
  // On the stack, not shared: a command read during a search must not
  // overwrite the line of the "go" that started it.
  char line[CommandLineCapacity];
  ReadInputLine(line);
  char* cursor = SkipBlanks(line);
  if (*cursor == '\0') return;
  CommandCode code = ClassifyCommand(cursor);
  Dispatch(code, SkipBlanks(cursor), line);
}

CommandCode ClassifyCommand(char*& cursor) {
  // "position" and "debug" keep their letter case: FEN letters tell the
  // colours. So does "setoption": a book's file name is written as it is.
  if (std::strlen(cursor) >= 5) {
    char head[10] = {};
    std::strncpy(head, cursor, 9);
    LowerCase(head);
    if (std::strncmp(head, "position", 8) == 0) {
      cursor += 8;
      return CommandCode::Position;
    }
    if (std::strncmp(head, "debug", 5) == 0) {
      cursor += 5;
      return CommandCode::Debug;
    }
    if (std::strcmp(head, "setoption") == 0) {
      cursor += 9;
      return CommandCode::SetOption;
    }
  }
  LowerCase(cursor);
  for (const CommandWord& command : CommandTable) {
    std::size_t length = std::strlen(command.word);
    bool matches = command.match == Match::Whole ? std::strcmp(cursor, command.word) == 0
                                                 : std::strncmp(cursor, command.word, length) == 0;
    if (matches) {
      cursor += length;
      return command.code;
    }
  }
  return *cursor == '\0' ? CommandCode::Empty : CommandCode::Unknown;
}
