#pragma once

// The UCCI command loop: handshake, classification and dispatch.

#include "search/engine.h"

enum class CommandCode : int {
  Empty = 0,
  Unknown = 1,
  PonderHit = 2,
  OpenBook = 3,
  EndBook = 4,
  Time = 5,
  NullMove = 6,
  History = 7,
  Stop = 8,
  IsReady = 9,
  SetOption = 10,
  Position = 11,
  Go = 12,
  Debug = 13,
  Status = 14,
  Quit = 15,
  GetSpecialFen = 16,
  GetCurFen = 17,
  Score = 18,
  CheckSearch = 19,
  CheckSearchStop = 20,
  SearchDepthMin = 21,
  UseEasy = 22,
  UseBad = 23,
  UseEarly = 24,
  UseEndgame = 25,
  ClearHash = 26,
  BanMoves = 27,
  Board = 28,
};

// Handshake, then the command loop; never returns.
[[noreturn]] void RunUcci(Engine& engine);
void Handshake(Engine& engine);
// Reads one line from standard input and dispatches it. Also runs inside a
// search, through PollDuringSearch.
void HandleCommandLine(Engine& engine);
// Classifies the text at the cursor and moves the cursor past the command
// word. Lower-cases the text in place, except for "position", "debug" and
// "setoption".
CommandCode ClassifyCommand(char*& cursor);

// "Mmm D YYYY hh:mm:ss" from the compiler's __DATE__ and __TIME__ texts,
// whose day is padded with a second blank on days 1 to 9.
constexpr int BuildDateSize = 24;
void FormatBuildDate(const char* date, const char* time, char text[BuildDateSize]);
