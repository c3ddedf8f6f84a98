/*
 * Gives the trainer's float network its starting weights, its output for a position and its
 * integer form. InputsOf turns a record or a board into two lists of active inputs, one for each
 * side's view; Forward adds up the rows of those inputs, clips the sums and weighs them into one
 * output, which FloatNetworkScore scales to the engine's units. QuantiseNetwork turns the same
 * parameters into the integers of the network file.
 */
#include "tools/float_network.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tools/training_random.h"

namespace {

constexpr std::uint64_t InitialWeightsStream = 0;

// Clamped while still a double, since converting a value outside the integer's range is undefined:
// for an int16, 40000 becomes 32767.
template <typename Integer>
Integer Quantise(double value, double quantum) {
  const double scaled = std::nearbyint(value * quantum);
  constexpr double low = std::numeric_limits<Integer>::min(), high = std::numeric_limits<Integer>::max();
  return static_cast<Integer>(std::clamp(scaled, low, high));
}

float ClippedRelu(float x) { return std::clamp(x, 0.0f, 1.0f); }

}  // namespace

FloatNetwork InitialNetwork(std::uint64_t seed) {
  FloatNetwork network;
  TrainingRandom random = RandomFor(seed, InitialWeightsStream);
  // The draws come from one sequence, input rows first and output weights after, so changing the
  // order changes the network a seed gives.
  for (int input = 0; input < NetworkInputs; ++input)
    for (int j = 0; j < NetworkHidden; ++j) network.Row(input)[j] = 0.1f * random.Symmetric();
  std::fill_n(network.Row(BiasRow), NetworkHidden, 0.25f);
  const float outputRange = 1.0f / std::sqrt(2.0f * NetworkHidden);
  for (int j = 0; j < 2 * NetworkHidden; ++j) network.parameters[OutputOffset + j] = outputRange * random.Symmetric();
  network.parameters[OutputBiasIndex] = 0.0f;
  return network;
}

ActiveInputs InputsOf(const DecodedRecord& record) {
  ActiveInputs inputs{};
  const int us = record.sideToMove, them = Opponent(us);
  for (int i = 0; i < record.pieceCount; ++i) {
    const RecordedPiece& piece = record.pieces[i];
    inputs.us[i] = NetworkInput(us, piece.side, piece.type, piece.square);
    inputs.them[i] = NetworkInput(them, piece.side, piece.type, piece.square);
  }
  inputs.count = record.pieceCount;
  return inputs;
}

ActiveInputs InputsOf(const Position& pos) {
  DecodedRecord record{};
  record.sideToMove = static_cast<int>(pos.sideToMove);
  // An empty square holds 0. The bound of 32 keeps the count within the arrays of ActiveInputs.
  for (int square = 0; square < 256 && record.pieceCount < 32; ++square)
    if (const int slot = pos.board[square]) record.pieces[record.pieceCount++] = {SlotSide(slot), SlotType(slot), square};
  return InputsOf(record);
}

// The sums are kept unclipped in `pass`; clipping happens only on the way into the output.
void Forward(const FloatNetwork& network, const ActiveInputs& inputs, ForwardPass& pass) {
  const float* bias = network.Row(BiasRow);
  std::copy_n(bias, NetworkHidden, pass.us);
  std::copy_n(bias, NetworkHidden, pass.them);
  for (int i = 0; i < inputs.count; ++i) {
    const float* us = network.Row(inputs.us[i]);
    const float* them = network.Row(inputs.them[i]);
    for (int j = 0; j < NetworkHidden; ++j) {
      pass.us[j] += us[j];
      pass.them[j] += them[j];
    }
  }
  const float* weights = network.parameters.data() + OutputOffset;
  float output = network.parameters[OutputBiasIndex];
  for (int j = 0; j < NetworkHidden; ++j)
    output += weights[j] * ClippedRelu(pass.us[j]) + weights[NetworkHidden + j] * ClippedRelu(pass.them[j]);
  pass.output = output;
}

int FloatNetworkScore(const FloatNetwork& network, const Position& pos) {
  ForwardPass pass;
  Forward(network, InputsOf(pos), pass);
  return static_cast<int>(std::lround(OutputScale * pass.output));
}

void QuantiseNetwork(const FloatNetwork& network, NetworkWeights& weights) {
  for (int input = 0; input < NetworkInputs; ++input)
    for (int j = 0; j < NetworkHidden; ++j)
      weights.inputWeights[input * NetworkHidden + j] = Quantise<std::int16_t>(network.Row(input)[j], InputQuantum);
  for (int j = 0; j < NetworkHidden; ++j)
    weights.inputBias[j] = Quantise<std::int16_t>(network.Row(BiasRow)[j], InputQuantum);
  for (int j = 0; j < 2 * NetworkHidden; ++j)
    weights.outputWeights[j] = Quantise<std::int16_t>(network.parameters[OutputOffset + j], OutputQuantum);
  // The bias is added to products of a hidden value, in units of InputQuantum, and an output
  // weight, in units of OutputQuantum, so it needs the product of both.
  weights.outputBias = Quantise<std::int32_t>(network.parameters[OutputBiasIndex], double{InputQuantum} * OutputQuantum);
}
