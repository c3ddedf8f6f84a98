// Stub until the search driver lands: no periodic work.
#include <csetjmp>

#include "search/driver.h"

SearchState searchState;

void StartSearch() {}
bool IterativeDeepening() { return false; }
void PeriodicCheck() {}
void AbandonSearch() { std::longjmp(searchState.resumePoint, 1); }
void PrintBestMove() {}
