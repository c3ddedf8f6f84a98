#pragma once

// The answers found without a search: a move from the opening book, or the
// one move of a drawn position.

#include "book/book.h"
#include "search/engine.h"
#include "search/report.h"
#include "search/worker.h"

// Whether "banmoves" keeps the move out of the root.
bool IsBanned(const Engine& engine, Move move);
// A book move for the game position that is not banned becomes the answer.
bool AnswerFromBook(Worker& worker);
// What a lookup found, in the order a reader of the book meets it: the
// notice of a closed or unreadable book, or the search of the book, each
// candidate, and the notice of a miss.
void ReportBookLookup(Reporter report, const char* fileName, const BookLookupResult& found);
// Answers with `move` alone as the variation, at depth 0.
void AnswerWithoutSearch(Worker& worker, Move move, int score);
