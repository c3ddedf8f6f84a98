#pragma once

// Where the engine's network comes from: the file built into the binary
// (networks/ in the source tree, made into code when the engine is built)
// or a file named by the EvalFile option.

#include "eval/network/network_file.h"

// The built-in network into `weights`; false, with them untouched, should
// its bytes fail a check.
bool LoadBuiltInNetwork(NetworkWeights& weights);
// The network in the file at `path` into `weights`. nullptr when it loads;
// otherwise why it does not, as "the file is ...", and `weights` are
// untouched: a file that cannot be read, of another size, shape or version,
// or whose checksum does not match.
const char* LoadNetworkFile(const char* path, NetworkWeights& weights);
