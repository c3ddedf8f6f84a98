#pragma once

// The trainer's random numbers: splitmix64, so that a seed gives the same
// initial network and the same shuffles with every compiler and library.

#include <cstdint>

struct TrainingRandom {
  std::uint64_t state;

  std::uint64_t Next() {
    std::uint64_t z = state += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [-1, 1), from the top 24 bits.
  float Symmetric() { return static_cast<float>(static_cast<std::int64_t>(Next() >> 40) - (1 << 23)) / (1 << 23); }
  // Uniform in [0, bound), bound above 0 (the slight bias of a modulus of
  // 64 bits does not matter to a shuffle).
  std::uint64_t Below(std::uint64_t bound) { return Next() % bound; }
};

// The stream of one purpose (the initial weights, an epoch's shuffle) of a seed.
inline TrainingRandom RandomFor(std::uint64_t seed, std::uint64_t purpose) {
  TrainingRandom mixer{seed ^ (purpose * 0xD1B54A32D192ED03ull)};
  return TrainingRandom{mixer.Next()};
}
