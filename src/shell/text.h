#pragma once

// Small helpers for reading command lines in place.

#include <cctype>
#include <cstring>

// Past the blanks and tabs at the start of `text`.
inline char* SkipBlanks(char* text) { return text + std::strspn(text, " \t"); }
inline const char* SkipBlanks(const char* text) { return text + std::strspn(text, " \t"); }

// Lower-cases `text` in place.
inline void LowerCase(char* text) {
  for (; *text != '\0'; ++text) *text = static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
}
