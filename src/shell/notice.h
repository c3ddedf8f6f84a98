#pragma once

// The protocol whose command loop runs, and the engine's notices: the lines
// it prints beyond the protocol's own answers (a refused option, a line too
// long). UCCI reads them as plain lines; UCI front ends show only what comes
// as "info string".

#include "platform/output.h"

enum class Protocol { Ucci, Uci };

// UCCI until "uci" chooses the other.
Protocol ActiveProtocol();
void SetActiveProtocol(Protocol protocol);

// One notice line, formatted like printf, in the form of the active protocol.
void WriteNotice(const char* format, ...) __attribute__((format(ZELKA_PRINTF_FORMAT, 1, 2)));
