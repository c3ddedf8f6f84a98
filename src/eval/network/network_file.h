#pragma once

// The network file (layout in eval/network/layout.h): its bytes made from
// the weights, and the weights read back from bytes that pass every check.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "eval/network/layout.h"

// The integer weights, laid out for the vector code (each row and column on
// a 64-byte boundary).
struct NetworkWeights {
  alignas(64) std::int16_t inputWeights[NetworkInputs * NetworkHidden];  // row by input
  alignas(64) std::int16_t inputBias[NetworkHidden];
  alignas(64) std::int16_t outputWeights[2 * NetworkHidden];  // the side to move's half first
  std::int32_t outputBias;
};

// Why bytes are not a network, the first fault found.
enum class NetworkFileFault { None, WrongSize, NotANetwork, OtherVersion, OtherShape, BadChecksum };
const char* NetworkFileFaultText(NetworkFileFault fault);

std::vector<std::uint8_t> SerializeNetwork(const NetworkWeights& weights);
NetworkFileFault ParseNetwork(const std::uint8_t* bytes, std::size_t size, NetworkWeights& weights);

// CRC-32 with the IEEE polynomial (zlib's), of `size` bytes.
std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t size);
