#pragma once

#include "search/engine.h"

// Pondering and analysis answer only when they are told to: a search that
// ended on its own (an early answer, a mate, a single move) waits here for
// "ponderhit" or "stop", reading commands at the pace of the command loop.
void HoldAnswer(Engine& engine);
