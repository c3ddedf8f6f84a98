#pragma once

// The "go" command and the commands that arrive during a search.

// Parses the (lower-cased) argument, sets the limits and runs the search.
void Go(const char* argument);
// The two halves of Go. SetGoLimits parses the argument and sets the limits
// of a fresh search; on an argument it refuses it prints the reason and
// "nobestmove" and returns false. RunGoSearch then runs the search to its end.
bool SetGoLimits(const char* argument);
void RunGoSearch();
