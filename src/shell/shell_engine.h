#pragma once

// The engine as the shell holds it: the search's engine, the protocol that
// speaks for it and the values of its options. It is the search's Engine
// itself, so that every search call takes it as it is and the search's hooks
// (the poll above all) hand back the record the shell installed them on.

#include "search/engine.h"
#include "shell/options.h"
#include "shell/ucci.h"

struct ShellEngine : Engine {
  // UCCI until a handshake chooses the protocol, once: the start-up line and
  // the lines before the choice are UCCI's.
  const Protocol* protocol = &Ucci;
  EngineOptions options;
  // The EvalFile value whose network the engine uses (empty for the
  // built-in one), which a refused file leaves in the option.
  std::string evalFileInUse;
};

// The shell's record of an engine whose poll is the shell's.
inline ShellEngine& ShellOf(Engine& engine) { return static_cast<ShellEngine&>(engine); }
