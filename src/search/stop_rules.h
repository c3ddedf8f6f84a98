#pragma once

// The stop rules: after every iteration, and at every periodic check. The
// time rules are the time manager's (timing/time_manager.h); these put them
// in their order among the search's own. Each rule that fires marks the stop
// as decided and reports its notice; whether the search then ends is the
// status's to say (a held stop waits).

#include "search/manager.h"
#include "search/report.h"
#include "search/worker.h"

// A stop reason fired: remember it and say why.
void DecideStop(SearchManager& manager, Notice notice);
// Every rule is evaluated, in this order: depth, nodes, time, mate, the only
// move that escapes mate, easy move, early stop.
void ApplyIterationStopRules(SearchManager& manager, Worker& worker, int depth);
// The time rules of a periodic check. Once a stop is decided they stay silent.
void ApplyPeriodicTimeRules(SearchManager& manager);
// The time rules and the node limit of a periodic check.
void ApplyPeriodicStopRules(SearchManager& manager);
