#pragma once

// The answers found without a search: a move from the opening book, or the
// one move of a drawn position.

#include "book/book.h"
#include "search/engine.h"
#include "search/report.h"

// Whether the move is kept out of the root: "banmoves" named it, or the
// search's "searchmoves" leave it out.
bool IsExcluded(const Engine& engine, Move move);
// A book move for the game position that is not excluded becomes the answer.
bool AnswerFromBook(Engine& engine);
// What a lookup found, in the order a reader of the book meets it: the
// notice of a closed or unreadable book, or the search of the book, each
// candidate, and the notice of a miss.
void ReportBookLookup(Reporter report, const char* fileName, const BookLookupResult& found);
// The main worker answers with `move` alone as the variation, at depth 0.
void AnswerWithoutSearch(Engine& engine, Move move, int score);
