#include "search/engine.h"

void IgnoreInput(Engine&) {}

void ReadSwitches(Worker& worker) {
  worker.switches = worker.engine->switches;
  worker.eval.useEndgame = worker.switches.useendgame;
}
