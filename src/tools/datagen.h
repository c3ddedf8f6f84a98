#pragma once

// `zelka datagen FILE [options]`: training data from self-play
// (docs/training_data.md). Games from random openings, one a thread, each
// move searched by the strong style at a fixed node count or depth; the
// quiet positions of each finished game, with the search's score and the
// game's result, are appended to FILE in 32-byte records, a whole game at
// a time. The same command run again goes on where the file ends.

#include <string>

// The tool's line in zelka's usage text, and what its arguments may be.
inline constexpr char DatagenSynopsis[] = "datagen FILE [options]";
inline constexpr char DatagenPurpose[] = "append training positions from self-play to FILE";
std::string DatagenArguments();

// `zelka datagen ...` (argv[1] is "datagen"); returns the exit status: 0, 1
// when FILE cannot be read or written or no table or thread can be had, 2
// for arguments it cannot take (with the reason on standard error).
int RunDatagenTool(int argc, char** argv);
