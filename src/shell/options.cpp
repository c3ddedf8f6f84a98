// The table of options and "setoption". Every option the handshakes announce
// takes effect: the table size, the book's file name and its switch, the
// null-move reduction, the history reductions, the time every move costs
// beyond the search, the number of best lines the search reports, the
// number of search threads, the style of play and its network; "Ponder" is only held, since pondering follows
// the "go" command, and "UCI_Variant" has one value only.

#include "shell/options.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "eval/network/network_load.h"
#include "platform/output.h"
#include "search/ordering.h"
#include "search/status.h"
#include "shell/notice.h"
#include "shell/protocol.h"
#include "shell/shell_engine.h"
#include "shell/text.h"

namespace {

// The kinds of value, by the type name the handshakes give them.
enum class OptionKind { Spin, Check, String, Button, Combo };

constexpr const char* KindNames[] = {"spin", "check", "string", "button", "combo"};

// The most values a combo option offers.
constexpr int MaxChoices = 2;

struct OptionRow {
  const char* name;
  OptionGroups group;
  OptionKind kind;
  // The field of the value, of the one member its kind uses: none for a
  // button and for a combo of one value.
  int EngineOptions::*number = nullptr;        // Spin; Combo: the index of its choice
  bool EngineOptions::*flag = nullptr;         // Check
  std::string EngineOptions::*text = nullptr;  // String
  int min = 0, max = 0;                        // Spin: the bounds of the values it takes
  // Combo: its values, in the order of the field's index, ended by nullptr.
  const char* choices[MaxChoices + 1] = {};
  // String: whether it takes an empty value, written as nothing or as UCI's
  // "<empty>", which the handshakes show for it.
  bool mayBeEmpty = false;
  // Set during a search, the value is held at once and its effect waits
  // until the search has ended: the running search keeps its table and its
  // helpers.
  bool waitsForSearch = false;
  void (*effect)(ShellEngine& engine) = nullptr;  // after the value is set; nullptr for none
};

void ResizeTable(ShellEngine& engine) {
  const int megabytes = engine.options.hashMegabytes;
  if (!AllocateHash(engine.table, megabytes))
    WriteNotice(*engine.protocol, "alloc hash %d MB fail, the table keeps its size", megabytes);
}
void EmptyTable(ShellEngine& engine) { ClearHash(engine.table); }
void SetThreads(ShellEngine& engine) { SetThreadCount(engine, engine.options.threads); }
void SetOwnBook(ShellEngine& engine) { engine.switches.openbook = engine.options.ownBook; }
void SetNullMoveReduction(ShellEngine& engine) { engine.switches.nullmoveReduction = engine.options.nullMoveReduction; }
void SetHistoryPruning(ShellEngine& engine) { engine.switches.history = engine.options.historyPruning; }
void SetMultiPv(ShellEngine& engine) { engine.switches.multiPv = engine.options.multiPv; }

// The network of the file the option names, or the built-in one for none.
// A file that is refused leaves the network in use, and its name in the option.
void LoadEvalFile(ShellEngine& engine) {
  std::string& file = engine.options.evalFile;
  const char* refusal = nullptr;
  if (file.empty())
    LoadBuiltInNetwork(*engine.network);
  else
    refusal = LoadNetworkFile(file.c_str(), *engine.network);
  if (refusal == nullptr) {
    engine.evalFileInUse = file;
    return;
  }
  WriteNotice(*engine.protocol, "EvalFile %s is %s, the network in use stays", file.c_str(), refusal);
  file = engine.evalFileInUse;
}

using O = EngineOptions;
using K = OptionKind;

// In the order the handshakes announce them.
const OptionRow Options[] = {
    {.name = "Hash", .group = EngineOptionGroup, .kind = K::Spin, .number = &O::hashMegabytes,
     .min = MinHashMegabytes, .max = MaxHashMegabytes, .waitsForSearch = true, .effect = ResizeTable},
    {.name = "Ponder", .group = EngineOptionGroup, .kind = K::Check, .flag = &O::ponder},
    {.name = "BookFile", .group = EngineOptionGroup, .kind = K::String, .text = &O::bookFile},
    {.name = "OwnBook", .group = FrontEndOptionGroup, .kind = K::Check, .flag = &O::ownBook, .effect = SetOwnBook},
    {.name = "Clear Hash", .group = FrontEndOptionGroup, .kind = K::Button, .effect = EmptyTable},
    {.name = "UCI_Variant", .group = FrontEndOptionGroup, .kind = K::Combo, .choices = {"xiangqi"}},
    {.name = "NullMove Reduction", .group = EngineOptionGroup, .kind = K::Spin, .number = &O::nullMoveReduction,
     .min = 1, .max = 3, .effect = SetNullMoveReduction},
    {.name = "History Pruning", .group = EngineOptionGroup, .kind = K::Check, .flag = &O::historyPruning,
     .effect = SetHistoryPruning},
    {.name = "Move Overhead", .group = EngineOptionGroup, .kind = K::Spin, .number = &O::moveOverheadMilliseconds,
     .min = 0, .max = 5000},
    {.name = "MultiPV", .group = EngineOptionGroup, .kind = K::Spin, .number = &O::multiPv, .min = 1, .max = MaxMultiPv,
     .effect = SetMultiPv},
    {.name = "Threads", .group = EngineOptionGroup, .kind = K::Spin, .number = &O::threads, .min = MinThreads,
     .max = MaxThreads, .waitsForSearch = true, .effect = SetThreads},
    // Every search copies it into its limits as it starts: no effect of its own.
    {.name = "Style", .group = EngineOptionGroup, .kind = K::Combo, .number = &O::style,
     .choices = {"classic", "strong"}},
    {.name = "EvalFile", .group = EngineOptionGroup, .kind = K::String, .text = &O::evalFile, .mayBeEmpty = true,
     .waitsForSearch = true, .effect = LoadEvalFile},
};
static_assert(static_cast<int>(SearchStyle::Strong) == 1, "the choices of Style in the order of SearchStyle");
static_assert(std::size(Options) <= 8 * sizeof(EngineOptions::waiting), "a bit of `waiting` for every option");

// How UCI writes an empty string.
constexpr const char* EmptyText = "<empty>";

unsigned WaitingBit(const OptionRow& row) { return 1u << (&row - Options); }

bool IsSettableIn(const OptionRow& row, const Protocol& protocol) { return (row.group & protocol.options) != 0; }

// The value as the handshake shows it; empty for a button.
std::string ValueText(const OptionRow& row, const EngineOptions& options) {
  switch (row.kind) {
    case OptionKind::Spin: return std::to_string(options.*row.number);
    case OptionKind::Check: return options.*row.flag ? "true" : "false";
    case OptionKind::String: return (options.*row.text).empty() ? EmptyText : options.*row.text;
    case OptionKind::Combo: return row.choices[row.number == nullptr ? 0 : options.*row.number];
    case OptionKind::Button: return "";
  }
  return "";
}

// A combo's values with `separator` between them.
std::string ChoicesText(const OptionRow& row, const char* separator) {
  std::string text = row.choices[0];
  for (int i = 1; row.choices[i] != nullptr; ++i) text += std::string(separator) + row.choices[i];
  return text;
}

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

std::string LowerCased(const std::string& text) {
  std::string lowered = text;
  LowerCase(lowered.data());
  return lowered;
}

// The option whose name `text` starts with, as a whole word and in any
// letter case; the longest name wins. `rest` is then what follows it.
const OptionRow* FindOption(const char* text, const Protocol& protocol, const char*& rest) {
  const OptionRow* found = nullptr;
  for (const OptionRow& row : Options) {
    if (!IsSettableIn(row, protocol) || !StartsWithWord(text, row.name)) continue;
    if (found == nullptr || std::strlen(row.name) > std::strlen(found->name)) found = &row;
  }
  if (found != nullptr) rest = SkipBlanks(text + std::strlen(found->name));
  return found;
}

// The words a check option reads as false, in any letter case.
constexpr const char* FalseWords[] = {"false", "no", "off", "0"};

bool IsFalseWord(const char* text) {
  for (const char* word : FalseWords)
    if (std::strcmp(text, word) == 0) return true;
  return false;
}

// Reads `value` into the option's field as its kind reads it. False, with a
// notice, for a value it refuses: a spin that is not a number within its
// bounds, a check that is neither a true nor a false word. The option then
// keeps its value: a value the user did not mean is never held.
bool ReadValue(ShellEngine& engine, const OptionRow& row, const std::string& value) {
  EngineOptions& options = engine.options;
  switch (row.kind) {
    case OptionKind::Spin: {
      char* end = nullptr;
      errno = 0;
      const long number = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *SkipBlanks(end) != '\0' || errno == ERANGE || number < row.min || number > row.max) {
        WriteNotice(*engine.protocol, "option %s takes a number from %d to %d, not \"%s\"", row.name, row.min, row.max,
                    value.c_str());
        return false;
      }
      options.*row.number = static_cast<int>(number);
      return true;
    }
    case OptionKind::Check: {
      const std::string word = LowerCased(value);
      if (!IsTrueWord(word.c_str()) && !IsFalseWord(word.c_str())) {
        WriteNotice(*engine.protocol, "option %s takes true or false, not \"%s\"", row.name, value.c_str());
        return false;
      }
      options.*row.flag = IsTrueWord(word.c_str());
      return true;
    }
    case OptionKind::String:
      if (row.mayBeEmpty && (value.empty() || value == EmptyText)) {
        (options.*row.text).clear();
        return true;
      }
      if (value.empty()) {
        WriteNotice(*engine.protocol, "option %s takes a file name", row.name);
        return false;
      }
      options.*row.text = value;
      return true;
    case OptionKind::Combo: {
      const std::string word = LowerCased(value);
      for (int i = 0; row.choices[i] != nullptr; ++i) {
        if (word != row.choices[i]) continue;
        if (row.number == nullptr) return false;  // its one value, nothing to set
        options.*row.number = i;
        return true;
      }
      if (row.choices[1] == nullptr)
        WriteNotice(*engine.protocol, "option %s knows only %s, not \"%s\"", row.name, row.choices[0], value.c_str());
      else
        WriteNotice(*engine.protocol, "option %s takes %s, not \"%s\"", row.name, ChoicesText(row, " or ").c_str(),
                    value.c_str());
      return false;
    }
    case OptionKind::Button:
      return true;
  }
  return false;
}

void SetOption(ShellEngine& engine, const OptionRow& row, const std::string& value) {
  if (!ReadValue(engine, row, value) || row.effect == nullptr) return;
  if (row.waitsForSearch && IsSearching(engine.manager.status))
    engine.options.waiting |= WaitingBit(row);
  else
    row.effect(engine);
}

// The refusal of a name that is none of the protocol's options; false.
bool RefuseName(const ShellEngine& engine, const std::string& name) {
  if (name.empty())
    WriteNotice(*engine.protocol, "setoption needs the name of an option");
  else
    WriteNotice(*engine.protocol, "no option named %s", name.c_str());
  return false;
}

// The name of "<name> <value>" when it names no option: every word but the
// last, which is the value, or the one word there is.
std::string NameBeforeValue(const std::string& text) {
  const std::size_t lastBlank = text.find_last_of(" \t");
  return lastBlank == std::string::npos ? text : TrimmedEnd(text.substr(0, lastBlank).c_str());
}

// "name <NAME> [value <VALUE>]": the value is whatever follows the word
// "value"; the name must be one of the table's. False for an unknown name.
bool SetOptionByNameValue(ShellEngine& engine, const char* argument) {
  // A blank in front, so that "value" is found also where no name precedes it.
  const std::string padded = std::string(" ") + argument;
  const char* text = padded.c_str();
  const std::string lowered = LowerCased(padded);
  std::size_t valueAt = 0;
  while ((valueAt = lowered.find(" value", valueAt)) != std::string::npos && !StartsWithWord(text + valueAt + 1, "value"))
    ++valueAt;
  const std::size_t nameEnd = valueAt == std::string::npos ? lowered.size() : valueAt;
  const std::string name = TrimmedEnd(SkipBlanks(std::string(text, nameEnd).c_str()));
  const char* rest = nullptr;
  const OptionRow* row = FindOption(name.c_str(), *engine.protocol, rest);
  if (row == nullptr || *rest != '\0') return RefuseName(engine, name);
  SetOption(engine, *row, valueAt == std::string::npos ? "" : SkipBlanks(text + valueAt + 6));
  return true;
}

}  // namespace

void PrintOptions(const ShellEngine& engine) {
  const Protocol& protocol = *engine.protocol;
  const EngineOptions defaults;
  const EngineOptions& shown = protocol.announcesDefaults ? defaults : engine.options;
  for (const OptionRow& row : Options) {
    if (!IsSettableIn(row, protocol)) continue;
    const char* type = KindNames[static_cast<int>(row.kind)];
    const std::string value = ValueText(row, shown);
    if (row.kind == OptionKind::Button)
      WriteLine("option name %s type %s", row.name, type);
    else if (row.kind == OptionKind::Spin)
      WriteLine("option name %s type %s default %s min %d max %d", row.name, type, value.c_str(), row.min, row.max);
    else if (row.kind == OptionKind::Combo)
      WriteLine("option name %s type %s default %s var %s", row.name, type, value.c_str(),
                ChoicesText(row, " var ").c_str());
    else
      WriteLine("option name %s type %s default %s", row.name, type, value.c_str());
  }
}

bool IsTrueWord(const char* text) {
  for (const char* word : {"true", "yes", "on", "1"})
    if (std::strcmp(text, word) == 0) return true;
  return false;
}

void NewGame(ShellEngine& engine) {
  ClearHash(engine.table);
  // What the main worker learnt goes too, also in the middle of a search.
  ClearOrderingTables(MainWorker(engine).ordering);
  engine.book.missCount = 0;
}

bool RunSetOption(ShellEngine& engine, const char* argument) {
  const std::string text = TrimmedEnd(argument);
  const std::string lowered = LowerCased(text);
  if (lowered == "loadbook") {
    engine.book.missCount = 0;
    return true;
  }
  if (lowered == "newgame") {
    NewGame(engine);
    return true;
  }
  if (StartsWithWord(text.c_str(), "name")) return SetOptionByNameValue(engine, SkipBlanks(text.c_str() + 4));
  const char* value = nullptr;
  const OptionRow* row = FindOption(text.c_str(), *engine.protocol, value);
  if (row == nullptr) return RefuseName(engine, NameBeforeValue(text));
  SetOption(engine, *row, value);
  return true;
}

void ApplyDeferredOptions(ShellEngine& engine) {
  const unsigned waiting = engine.options.waiting;
  engine.options.waiting = 0;
  for (const OptionRow& row : Options)
    if ((waiting & WaitingBit(row)) != 0) row.effect(engine);
}
