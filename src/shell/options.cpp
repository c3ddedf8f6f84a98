// The option table. The options are announced in the handshake but never
// changed: the engine is configured by its extension commands, and only the
// book's file name is read.

#include "shell/options.h"

#include <cstring>
#include <initializer_list>

#include "shell/output.h"

namespace {

struct EngineOption {
  const char* name;
  bool shown;  // printed in the handshake
  const char* type;
  const char* defaultText;
  const char* range;  // empty when the option has none
  const char* value = defaultText;
};

EngineOption OptionTable[] = {
    // name                shown  type      default     range
    {"Hash",               true,  "spin",   "16",       "min 4 max 1024"},
    {"Ponder",             true,  "check",  "false",    ""},
    {"BookFile",           true,  "string", "book.dat", ""},
    {"NullMove Reduction", true,  "spin",   "2",        "min 1 max 3"},
    {"History Pruning",    true,  "check",  "true",     ""},
};

}  // namespace

void SetOptionDefaults() {
  for (EngineOption& option : OptionTable) option.value = option.defaultText;
}

void PrintOptions() {
  for (const EngineOption& option : OptionTable) {
    if (!option.shown) continue;
    if (option.range[0] == '\0')
      WriteLine("option name %s type %s default %s", option.name, option.type, option.value);
    else
      WriteLine("option name %s type %s default %s %s", option.name, option.type, option.value, option.range);
  }
}

const char* GetOptionValue(const char* name) {
  for (const EngineOption& option : OptionTable)
    if (std::strcmp(option.name, name) == 0) return option.value;
  return nullptr;
}

bool IsTrueWord(const char* text) {
  for (const char* word : {"true", "yes", "on", "1"})
    if (std::strcmp(text, word) == 0) return true;
  return false;
}
