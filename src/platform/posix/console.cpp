// Standard output on POSIX systems needs no preparing: streams never
// translate line feeds.

#include "platform/console.h"

void PrepareStandardOutput() {}
