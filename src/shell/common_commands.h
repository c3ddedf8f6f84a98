#pragma once

// The handlers of the commands that every protocol reads and answers alike,
// for the rows of their command tables; what differs is the protocol's.

struct ShellEngine;

void IsReadyCommand(ShellEngine& engine, const char* argument, const char* line);
void StopCommand(ShellEngine& engine, const char* argument, const char* line);
void PonderHitCommand(ShellEngine& engine, const char* argument, const char* line);
// "go", except during a search: never a search inside a search.
void GoCommand(ShellEngine& engine, const char* argument, const char* line);
// Ends the process with the protocol's farewell, also during a search.
[[noreturn]] void QuitCommand(ShellEngine& engine, const char* argument, const char* line);
// "d": the game position drawn.
void BoardCommand(ShellEngine& engine, const char* argument, const char* line);
