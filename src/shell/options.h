#pragma once

// The option table announced in the handshake. Only "BookFile" is read.

void SetOptionDefaults();
void PrintOptions();
// The current value of the option with exactly this name, or nullptr.
const char* GetOptionValue(const char* name);
// "true", "yes", "on" and "1".
bool IsTrueWord(const char* text);
