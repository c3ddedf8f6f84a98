#pragma once

// UCCI: its protocol record, with the handshake and the command table.

struct Protocol;

extern const Protocol Ucci;

// "Mmm D YYYY hh:mm:ss" from the compiler's __DATE__ and __TIME__ texts,
// whose day is padded with a second blank on days 1 to 9.
constexpr int BuildDateSize = 24;
void FormatBuildDate(const char* date, const char* time, char text[BuildDateSize]);
