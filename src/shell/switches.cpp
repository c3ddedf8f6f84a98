/*
 * Defines the single shared switch object, which starts with the header's defaults.
 */
#include "shell/switches.h"

EngineSwitches switches;
