// The option table and "setoption". Every option the handshakes announce
// takes effect: the table size, the book's file name and its switch, the
// null-move reduction, the history reductions, the time every move costs
// beyond the search and the number of best lines the search reports;
// "Ponder" is only remembered, since pondering follows the "go" command, and
// "UCI_Variant" has one value only.

#include "shell/options.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "book/book.h"
#include "hash/tt.h"
#include "platform/output.h"
#include "search/helpers.h"
#include "search/multipv.h"
#include "search/ordering.h"
#include "search/status.h"
#include "search/switches.h"
#include "shell/notice.h"
#include "shell/text.h"

namespace {

enum class OptionKind {
  Hash, Ponder, BookFile, OwnBook, ClearHash, Variant, NullMoveReduction, HistoryPruning, MoveOverhead, MultiPv,
  Threads,
};

// The handshakes that announce an option. UCI front ends expect a book
// switch, a button that empties the table and the variant; UCCI's handshake
// keeps its own list.
enum class Announced { Both, UciOnly };

struct EngineOption {
  const char* name;
  Announced announced;
  const char* type;
  const char* defaultText;
  const char* range;  // empty when the option has none
  OptionKind kind;
  int min = 0, max = 0;  // spin options
  std::string value = defaultText;
};

constexpr const char* Variant = "xiangqi";

EngineOption OptionTable[] = {
    // name                announced           type      default     range             kind
    {"Hash",               Announced::Both,    "spin",   "16",       "min 4 max 1024", OptionKind::Hash, MinHashMegabytes, MaxHashMegabytes},
    {"Ponder",             Announced::Both,    "check",  "false",    "",               OptionKind::Ponder},
    {"BookFile",           Announced::Both,    "string", "book.dat", "",               OptionKind::BookFile},
    {"OwnBook",            Announced::UciOnly, "check",  "true",     "",               OptionKind::OwnBook},
    {"Clear Hash",         Announced::UciOnly, "button", "",         "",               OptionKind::ClearHash},
    {"UCI_Variant",        Announced::UciOnly, "combo",  Variant,    "var xiangqi",    OptionKind::Variant},
    {"NullMove Reduction", Announced::Both,    "spin",   "2",        "min 1 max 3",    OptionKind::NullMoveReduction, 1, 3},
    {"History Pruning",    Announced::Both,    "check",  "true",     "",               OptionKind::HistoryPruning},
    {"Move Overhead",      Announced::Both,    "spin",   "100",      "min 0 max 5000", OptionKind::MoveOverhead, 0, 5000},
    {"MultiPV",            Announced::Both,    "spin",   "1",        "min 1 max 128",  OptionKind::MultiPv, 1, MaxMultiPv},
    {"Threads",            Announced::Both,    "spin",   "1",        "min 1 max 256",  OptionKind::Threads, MinThreads, MaxThreads},
};

bool IsAnnouncedIn(const EngineOption& option, Protocol protocol) {
  return option.announced == Announced::Both || protocol == Protocol::Uci;
}

// A table size and a thread count asked for during a search, applied once
// the search is over; 0 when none is waiting.
int deferredHashMegabytes = 0;
int deferredThreads = 0;

bool StartsWithWord(const char* text, const char* word) {
  const std::size_t length = std::strlen(word);
  for (std::size_t i = 0; i < length; ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(word[i])))
      return false;
  return text[length] == '\0' || text[length] == ' ' || text[length] == '\t';
}

// The text without the blanks and tabs at its end.
std::string TrimmedEnd(const char* text) {
  std::string trimmed(text);
  while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t')) trimmed.pop_back();
  return trimmed;
}

// The option whose name `text` starts with, as a whole word and in any
// letter case; the longest name wins. `rest` is then what follows it.
EngineOption* FindOption(const char* text, Protocol protocol, const char*& rest) {
  EngineOption* found = nullptr;
  for (EngineOption& option : OptionTable) {
    if (!IsAnnouncedIn(option, protocol) || !StartsWithWord(text, option.name)) continue;
    if (found == nullptr || std::strlen(option.name) > std::strlen(found->name)) found = &option;
  }
  if (found != nullptr) rest = SkipBlanks(text + std::strlen(found->name));
  return found;
}

void ResizeHash(Engine& engine, int megabytes) {
  if (AllocateHash(engine.table, megabytes)) return;
  WriteNotice("alloc hash %d MB fail, the table keeps its size", megabytes);
}

void SetSpin(Engine& engine, EngineOption& option, const std::string& text) {
  char* end = nullptr;
  const long number = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *SkipBlanks(end) != '\0') {
    WriteNotice("option %s takes a number from %d to %d, not \"%s\"", option.name, option.min, option.max, text.c_str());
    return;
  }
  const int value = static_cast<int>(number < option.min ? option.min : number > option.max ? option.max : number);
  option.value = std::to_string(value);
  if (option.kind == OptionKind::NullMoveReduction) {
    engine.switches.nullmoveReduction = value;
  } else if (option.kind == OptionKind::MultiPv) {
    engine.switches.multiPv = value;
  } else if (option.kind == OptionKind::Hash) {
    if (IsSearching(engine.manager.status))
      deferredHashMegabytes = value;  // the running search keeps its table
    else
      ResizeHash(engine, value);
  } else if (option.kind == OptionKind::Threads) {
    if (IsSearching(engine.manager.status))
      deferredThreads = value;  // the running search keeps its helpers
    else
      SetThreadCount(engine, value);
  }
}

void SetOption(Engine& engine, EngineOption& option, const std::string& value) {
  switch (option.kind) {
    case OptionKind::Hash:
    case OptionKind::NullMoveReduction:
    case OptionKind::MoveOverhead:
    case OptionKind::MultiPv:
    case OptionKind::Threads:
      SetSpin(engine, option, value);
      break;
    case OptionKind::Ponder:
    case OptionKind::OwnBook:
    case OptionKind::HistoryPruning: {
      std::string word = value;
      LowerCase(word.data());
      const bool on = IsTrueWord(word.c_str());
      option.value = on ? "true" : "false";
      if (option.kind == OptionKind::HistoryPruning) engine.switches.history = on;
      if (option.kind == OptionKind::OwnBook) engine.switches.openbook = on;
      break;
    }
    case OptionKind::BookFile:
      if (value.empty()) {
        WriteNotice("option BookFile takes a file name");
        return;
      }
      option.value = value;  // the path as written, letter case kept
      break;
    case OptionKind::ClearHash:
      ClearHash(engine.table);
      break;
    case OptionKind::Variant: {
      std::string word = value;
      LowerCase(word.data());
      if (word != Variant) WriteNotice("option UCI_Variant knows only %s, not \"%s\"", Variant, value.c_str());
      break;
    }
  }
}

// "name <NAME> [value <VALUE>]": the value is whatever follows the word
// "value"; the name must be one of the table's. False for an unknown name.
bool SetOptionByNameValue(Engine& engine, const char* text, Protocol protocol) {
  std::string lowered(text);
  LowerCase(lowered.data());
  std::size_t valueAt = 0;
  while ((valueAt = lowered.find(" value", valueAt)) != std::string::npos && !StartsWithWord(text + valueAt + 1, "value"))
    ++valueAt;
  const std::size_t nameEnd = valueAt == std::string::npos ? lowered.size() : valueAt;
  const std::string name = TrimmedEnd(std::string(text, nameEnd).c_str());
  const char* rest = nullptr;
  EngineOption* option = FindOption(name.c_str(), protocol, rest);
  if (option == nullptr || *rest != '\0') return false;
  SetOption(engine, *option, valueAt == std::string::npos ? "" : SkipBlanks(text + valueAt + 6));
  return true;
}

}  // namespace

void SetOptionDefaults() {
  for (EngineOption& option : OptionTable) option.value = option.defaultText;
}

void PrintOptions(Protocol protocol) {
  for (const EngineOption& option : OptionTable) {
    if (!IsAnnouncedIn(option, protocol)) continue;
    // UCI names the default, UCCI the value the option has.
    const char* shown = protocol == Protocol::Uci ? option.defaultText : option.value.c_str();
    if (option.kind == OptionKind::ClearHash)
      WriteLine("option name %s type %s", option.name, option.type);  // a button has no value
    else if (option.range[0] == '\0')
      WriteLine("option name %s type %s default %s", option.name, option.type, shown);
    else
      WriteLine("option name %s type %s default %s %s", option.name, option.type, shown, option.range);
  }
}

const char* GetOptionValue(const char* name) {
  for (const EngineOption& option : OptionTable)
    if (std::strcmp(option.name, name) == 0) return option.value.c_str();
  return nullptr;
}

bool IsTrueWord(const char* text) {
  for (const char* word : {"true", "yes", "on", "1"})
    if (std::strcmp(text, word) == 0) return true;
  return false;
}

void NewGame(Engine& engine) {
  ClearHash(engine.table);
  // What the main worker learnt goes too, also in the middle of a search.
  ClearOrderingTables(MainWorker(engine).ordering);
  bookMissCount = 0;
}

bool RunSetOption(Engine& engine, const char* argument, Protocol protocol) {
  const std::string text = TrimmedEnd(argument);
  std::string lowered = text;
  LowerCase(lowered.data());
  if (lowered == "loadbook") {
    bookMissCount = 0;
    return true;
  }
  if (lowered == "newgame") {
    NewGame(engine);
    return true;
  }
  if (StartsWithWord(text.c_str(), "name")) return SetOptionByNameValue(engine, SkipBlanks(text.c_str() + 4), protocol);
  const char* value = nullptr;
  EngineOption* option = FindOption(text.c_str(), protocol, value);
  if (option != nullptr) SetOption(engine, *option, value);
  return option != nullptr;
}

void ApplyDeferredOptions(Engine& engine) {
  if (deferredHashMegabytes != 0) ResizeHash(engine, deferredHashMegabytes);
  if (deferredThreads != 0) SetThreadCount(engine, deferredThreads);
  deferredHashMegabytes = 0;
  deferredThreads = 0;
}
