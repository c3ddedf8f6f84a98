/*
 * Defines the one shared set of switches, starting at the header's member defaults.
 */
#include "search/switches.h"

SearchSwitches switches;
