#pragma once

// The search's switches, set by the extension commands and the options and
// read by the search and its time rules; named after the commands that set
// them. The engine holds them; a search worker reads them at its start and
// after every poll of the input, the only time a command can change them.

struct SearchSwitches {
  bool openbook = true;
  bool nullmove = true;
  bool history = true;
  bool useeasy = true;
  bool usebad = true;
  bool useearly = false;
  bool useendgame = false;
  bool checksearch = true;
  bool checksearchstop = true;
  int searchdepthmin = 1;
  // Plies the null move saves beside its own (option "NullMove Reduction").
  int nullmoveReduction = 2;
  // Best root moves searched and reported each with its own score (option
  // "MultiPV"); at most the number of legal moves.
  int multiPv = 1;
};
