#pragma once

// The engine switches, set by the extension commands and read by the search
// and the evaluation; named after the commands that set them.

struct EngineSwitches {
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
};

extern EngineSwitches switches;
