/*
 * Polls for commands until the answer is released, retesting after each poll to skip a needless
 * sleep.
 */
#include "search/held_answer.h"

#include "platform/clock.h"

void HoldAnswer(Engine& engine) {
  const SearchManager& manager = engine.manager;
  const SearchStatus& status = manager.status;
  while (IsAnswerHeld(manager) && !status.stopRequested) {
    manager.pollInput(engine);
    if (IsAnswerHeld(manager) && !status.stopRequested) IdleSleep();
  }
}
