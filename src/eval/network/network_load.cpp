#include "eval/network/network_load.h"

#include <cstdio>
#include <vector>

#include "eval/network/built_in_network.h"
#include "platform/file.h"

bool LoadBuiltInNetwork(NetworkWeights& weights) {
  return ParseNetwork(BuiltInNetworkBytes, BuiltInNetworkSize, weights) == NetworkFileFault::None;
}

const char* LoadNetworkFile(const char* path, NetworkWeights& weights) {
  std::FILE* file = OpenRegularFile(path, FileMode::Binary);
  if (file == nullptr) return "not a file that can be read";
  // One byte more than a network tells a longer file from one of the size,
  // without reading all of a large file.
  std::vector<std::uint8_t> bytes(NetworkFileBytes + 1);
  const std::size_t size = std::fread(bytes.data(), 1, bytes.size(), file);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return "not a file that can be read";
  // Every check passes before the weights are written.
  const NetworkFileFault fault = ParseNetwork(bytes.data(), size, weights);
  return fault == NetworkFileFault::None ? nullptr : NetworkFileFaultText(fault);
}
