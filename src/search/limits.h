#pragma once

// What "go" asks of the search. Filled by the go command, obeyed by the
// search driver and the time rules.

struct SearchLimits {
  bool depthLimited;
  int depthLimit;
  bool timeLimited;
  double targetTime;   // seconds: the normal time for this move
  double maxTime;      // seconds: the ceiling that applies in clockMode
  bool clockMode;      // the time comes from a clock shared by several moves
  bool waitMode;       // ignore own reasons to stop until "ponderhit" ("stop" still ends it)
  bool goPonder;       // started with "ponder"
  bool searching;      // a search started by "go" is running
};

extern SearchLimits searchLimits;
// Set by "stop"; cleared by the next "go".
extern bool stopRequested;
