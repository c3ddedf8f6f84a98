/*
 * Holds the limits, stop flag and bans the driver reads.
 */
#include "search/limits.h"

SearchLimits searchLimits;
bool stopRequested = false;
// ResetSearchState does not clear this list.
MoveList bannedMoves;
