#include "search/held_answer.h"

#include "platform/clock.h"

void HoldAnswer(Engine& engine) {
  const SearchStatus& status = engine.status;
  while (IsAnswerHeld(status) && !status.stopRequested) {
    engine.pollInput(engine);
    if (IsAnswerHeld(status) && !status.stopRequested) IdleSleep();
  }
}
