#pragma once

// The evaluation network in floats, as the trainer holds it (the shape and
// the scores of eval/network/layout.h), its scores of a position, and its
// integers for the network file.
//
// The parameters are one array: the input layer's rows, one per input and
// a last one for the hidden layer's bias (an input that is always on), then
// the output layer's weights (the side to move's half first) and its bias.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "board/position.h"
#include "eval/network/layout.h"
#include "eval/network/network_file.h"
#include "tools/training_record.h"

constexpr int BiasRow = NetworkInputs;
constexpr int InputRows = NetworkInputs + 1;
constexpr std::size_t OutputOffset = std::size_t{InputRows} * NetworkHidden;
constexpr std::size_t OutputBiasIndex = OutputOffset + 2 * NetworkHidden;
constexpr std::size_t ParameterCount = OutputBiasIndex + 1;

// The float bounds whose integers fit an int16 (see QuantiseNetwork).
constexpr float InputWeightBound = 32767.0f / InputQuantum;
constexpr float OutputWeightBound = 32767.0f / OutputQuantum;

struct FloatNetwork {
  std::vector<float> parameters = std::vector<float>(ParameterCount);

  float* Row(int input) { return parameters.data() + std::size_t{static_cast<unsigned>(input)} * NetworkHidden; }
  const float* Row(int input) const {
    return parameters.data() + std::size_t{static_cast<unsigned>(input)} * NetworkHidden;
  }
};

// A network to start training from: input weights uniform in +-0.1, hidden
// biases 0.25 (so that most units start inside the clipped ReLU's slope),
// output weights uniform in +-1/sqrt(2 * NetworkHidden), output bias 0.
FloatNetwork InitialNetwork(std::uint64_t seed);

// The active inputs of a position: each piece once in each view.
struct ActiveInputs {
  int us[32];    // the side to move's view
  int them[32];  // the other side's
  int count;
};
ActiveInputs InputsOf(const DecodedRecord& record);
ActiveInputs InputsOf(const Position& pos);

// The hidden layer's sums of both views and the network's output (before
// OutputScale): what a training step needs again for its gradient.
struct ForwardPass {
  float us[NetworkHidden];
  float them[NetworkHidden];
  float output;
};
void Forward(const FloatNetwork& network, const ActiveInputs& inputs, ForwardPass& pass);

// The float network's score of a position for the side to move, in the
// engine's units, rounded: what the integer network should give within its
// rounding.
int FloatNetworkScore(const FloatNetwork& network, const Position& pos);

// The integers of layout.h, each rounded to the nearest and held within its
// type's range.
void QuantiseNetwork(const FloatNetwork& network, NetworkWeights& weights);
