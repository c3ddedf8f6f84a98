// Stub until the move generators land.
#include "shell/debug_command.h"

void RunDebug(const char*) {}
