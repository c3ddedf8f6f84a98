#pragma once

// The "go" command and the commands that arrive during a search.

// Parses the (lower-cased) argument, sets the limits and runs the search.
void Go(const char* argument);
