#pragma once

// Network weights for tests: random from a seed, within `spread` of 0 (the
// output weights too), so that the tests need no trained network.

#include <memory>
#include <random>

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
