#pragma once

// Network weights for tests, random from a seed (within `spread` of 0, the
// output weights too), so that the tests need no trained network; and the
// bytes of a network file broken on purpose. The protocol tests of
// tests/shell share them.

#include <memory>
#include <random>
#include <vector>

#include "eval/network/network_file.h"

inline std::unique_ptr<NetworkWeights> RandomWeights(unsigned seed, int spread) {
  auto weights = std::make_unique<NetworkWeights>();
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> value(-spread, spread);
  for (std::int16_t& w : weights->inputWeights) w = static_cast<std::int16_t>(value(random));
  for (std::int16_t& b : weights->inputBias) b = static_cast<std::int16_t>(value(random) + spread);
  for (std::int16_t& w : weights->outputWeights) w = static_cast<std::int16_t>(value(random));
  weights->outputBias = value(random) * 64;
  return weights;
}

// A little-endian field of a file's bytes rewritten.
inline void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}
// The checksum made right again after a change, so that the change is the fault.
inline void Reseal(std::vector<std::uint8_t>& bytes) {
  PutU32(bytes, bytes.size() - 4, Crc32(bytes.data(), bytes.size() - 4));
}
