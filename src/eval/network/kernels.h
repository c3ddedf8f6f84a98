#pragma once

// The arithmetic of the network's hot path, in one record per instruction
// set: the accumulator's update by a move and the output layer's sum. Every
// set computes exactly the same numbers (int16 and int32 sums wrap the same
// way whatever the order), so the choice changes the speed and never a
// score. It is made once, for the processor the engine runs on.

#include <cstdint>
#include <span>

struct NetworkKernels {
  const char* name;
  // One view of a quiet move: to = from + add - sub, NetworkHidden values
  // each, the rows those of the input weights.
  void (*move)(const std::int16_t* from, std::int16_t* to, const std::int16_t* add, const std::int16_t* sub);
  // One view of a capture: to = from + add - sub - taken.
  void (*capture)(const std::int16_t* from, std::int16_t* to, const std::int16_t* add, const std::int16_t* sub,
                  const std::int16_t* taken);
  // The output layer's sum without its bias: the side to move's values and
  // the other's, each clamped to [0, InputQuantum], times the output
  // weights (the side to move's half first).
  std::int32_t (*output)(const std::int16_t* us, const std::int16_t* them, const std::int16_t* weights);
};

// Plain C++, for every processor.
extern const NetworkKernels PortableKernels;

// The fastest set this processor runs, chosen on the first call.
const NetworkKernels& ChosenKernels();
// Every set this processor runs, the portable one first.
std::span<const NetworkKernels* const> UsableKernels();
