// Stub until the extension commands land.
#include "shell/extensions.h"

void RunSwitchCommand(CommandCode, const char*, const char*) {}
void RunSearchDepthMin(const char*) {}
void RunGetSpecialFen(const char*) {}
void RunScore() {}
void RunTime() {}
void RunClearHash() {}
