#pragma once

// `zelka bench [DEPTH]`: a fixed-depth search of a fixed set of positions
// whose node total is the search's signature.

int RunBenchTool(int argc, char** argv);
