#pragma once

// The search's switches, set by the extension commands and the options and
// read by the search and its time rules; named after the commands that set
// them.

struct SearchSwitches {
  bool openbook = true;
  bool nullmove = true;
  bool history = true;
  bool useeasy = true;
  bool usebad = true;
  bool useearly = false;
  bool checksearch = true;
  bool checksearchstop = true;
  int searchdepthmin = 1;
  // Plies the null move saves beside its own (option "NullMove Reduction").
  int nullmoveReduction = 2;
};

extern SearchSwitches switches;
