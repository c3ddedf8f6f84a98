// UCI's "go": every refusal is one "info string" line and the one
// "bestmove (none)" that a UCI front end waits for.

#include "shell/uci_go.h"

#include <string>

#include "platform/output.h"
#include "search/driver.h"
#include "shell/go.h"
#include "shell/go_arguments.h"
#include "shell/notice.h"
#include "shell/text.h"

namespace {

void RefuseGo(const std::string& reason) {
  WriteNotice("%s", reason.c_str());
  WriteLine("bestmove (none)");
}

}  // namespace

void UciGo(Engine& engine, const char* argument) {
  // No answer is ever computed for a position the front end did not send.
  if (!engine.positionRefusal.empty()) {
    RefuseGo("no position to search, the last was refused: " + engine.positionRefusal);
    return;
  }
  std::string words(argument);
  LowerCase(words.data());
  const GoArguments go = ParseGoArguments(words.c_str(), Protocol::Uci, engine.gamePosition);
  for (const std::string& word : go.unknownWords) WriteNotice("go: unknown word \"%s\" skipped", word.c_str());
  if (go.fault != GoFault::None) {
    RefuseGo(GoFaultText(go));
    return;
  }
  PrepareSearch(engine, LimitsFromArguments(go, engine.gamePosition.sideToMove));
  RunGoSearch(engine);
}
