#pragma once

// The search driver: the early answers and iterative deepening. Its other
// parts each have a file: the stop rules (stop_rules.h), node counting and
// the periodic check (worker.h, periodic_check.cpp), the book answer
// (book_answer.h), the held answer (held_answer.h) and the final lines
// (final_lines.h); where the search stands is the status's (status.h).

#include "search/engine.h"
#include "search/final_lines.h"
#include "search/limits.h"
#include "search/worker.h"

// Hands the limits of a new search to the engine's manager and resets
// every figure of the last search, in the manager and in every worker; the
// search has begun ("go" is ignored and "status" answers "busy" from here on).
void PrepareSearch(Engine& engine, const SearchLimits& limits);
// Runs the prepared search for the game position and prints its result: one
// "bestmove" or "nobestmove" line, held while pondering or analysing until
// "ponderhit" or "stop". The search has ended when it returns.
void RunSearch(Engine& engine);
// The early answers and the main worker's iterations, up to the answer.
SearchOutcome IterativeDeepening(Engine& engine);
// Everything a worker's search starts from, once the early answers are
// past: the game position, then what PrepareWorkerTables makes.
void PrepareWorker(Worker& worker, const Position& gamePosition);
// The part a worker makes from its own position and root moves, on its own
// thread: fresh ordering tables, the root moves ordered, the root's flags.
void PrepareWorkerTables(Worker& worker);
// The static evaluation of the game position in `style`, as "go depth 0"
// and "score" give it (classic with the root flag the last search left).
int EvaluateGamePosition(Engine& engine, SearchStyle style);
