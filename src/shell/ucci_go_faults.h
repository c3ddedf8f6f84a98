#pragma once

// UCCI's words for a refused "go".

#include <string>

#include "shell/go_arguments.h"

// The fault as UCCI front ends know it: GBK text for the words of UCCI's
// own, English (GoFaultText) for those it shares with UCI.
std::string UcciGoFaultText(const GoArguments& go);
