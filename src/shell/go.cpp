// Stub until the search driver lands.
#include "shell/go.h"

void Go(const char*) {}
void ResetSearchState() {}
