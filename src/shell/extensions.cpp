// The extension commands: the search switches and the commands that print
// the engine's state.

#include "shell/extensions.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "board/score.h"
#include "hash/tt.h"
#include "platform/output.h"
#include "search/driver.h"
#include "search/switches.h"
#include "shell/named_positions.h"
#include "shell/options.h"
#include "shell/position_command.h"
#include "shell/shell_engine.h"
#include "search/manager.h"

namespace {

// One switch command and its lines. A switch with an error line takes exactly
// "on" or "off"; one without takes any word, and only a true word ("true",
// "yes", "on", "1") turns it on.
struct SwitchCommand {
  bool SearchSwitches::*value;
  const char* stateOn;
  const char* stateOff;
  const char* setOn;
  const char* setOff;
  const char* error;  // %s: the whole command line; nullptr for a true-word switch
};

constexpr SwitchCommand SwitchCommands[] = {
    // switch                            state on                   state off                   set on                           set off                           error
    {&SearchSwitches::openbook,        "open book is on",         "open book is off",         "ok - open book on Now",         "ok - open book off Now",         "open book command %s is error"},
    {&SearchSwitches::nullmove,        "null move is on",         "null move is off",         "ok - null move on Now",         "ok - null move off Now",         "null move command %s is error"},
    {&SearchSwitches::history,         "history is on",           "history is off",           "ok - history on Now",           "ok - history off Now",           "history command %s is error"},
    {&SearchSwitches::useeasy,         "use easy is on",          "use easy is off",          "ok - use easy on Now",          "ok - use easy off Now",          nullptr},
    {&SearchSwitches::usebad,          "use bad is on",           "use bad is off",           "ok - use bad on Now",           "ok - use bad off Now",           nullptr},
    {&SearchSwitches::useearly,        "use early is on",         "use early is off",         "ok - use early on Now",         "ok - use early off Now",         nullptr},
    {&SearchSwitches::useendgame,      "use endgame is on",       "use endgame is off",       "ok - use endgame on Now",       "ok - use endgame off Now",       nullptr},
    {&SearchSwitches::checksearch,     "check search is on",      "check search is off",      "ok - check search on Now",      "ok - check search off Now",      nullptr},
    {&SearchSwitches::checksearchstop, "check search stop is on", "check search stop is off", "ok - check search stop on Now", "ok - check search stop off Now", nullptr},
};

void RunSwitch(SearchSwitches& switches, const SwitchCommand& row, const char* argument, const char* line) {
  bool& value = switches.*row.value;
  if (argument[0] == '\0') {
    WriteLine("%s", value ? row.stateOn : row.stateOff);
    return;
  }
  if (row.error == nullptr) {
    value = IsTrueWord(argument);
  } else if (std::strcmp(argument, "on") == 0 || std::strcmp(argument, "off") == 0) {
    value = std::strcmp(argument, "on") == 0;
  } else {
    WriteLine(row.error, line);
    return;
  }
  WriteLine("%s", value ? row.setOn : row.setOff);
}

}  // namespace

void RunSwitchCommand(Engine& engine, bool SearchSwitches::*value, const char* argument, const char* line) {
  for (const SwitchCommand& row : SwitchCommands)
    if (row.value == value) return RunSwitch(engine.switches, row, argument, line);
}

void RunSearchDepthMin(Engine& engine, const char* argument) {
  SearchSwitches& switches = engine.switches;
  if (argument[0] == '\0') {
    WriteLine("search depth min is %d", switches.searchdepthmin);
    return;
  }
  // Any size is taken; values beyond 32 bits saturate.
  const long long value = std::strtoll(argument, nullptr, 10);
  switches.searchdepthmin = static_cast<int>(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
}

void RunGetSpecialFen(const char* argument) { WriteLine("%s", NamedFen(argument)); }

void RunScore(Engine& engine) {
  const auto style = static_cast<SearchStyle>(ShellOf(engine).options.style);
  WriteLine("info score %d", EvaluateGamePosition(engine, style));
}

// Milliseconds, the resolution of the clock behind it.
void RunTime(Engine& engine) {
  UpdateSearchStats(engine.manager);
  WriteLine("time searched is %.3f s", engine.manager.time.elapsed);
}

void RunClearHash(Engine& engine) {
  ClearHash(engine.table);
  WriteLine("OK");
}
