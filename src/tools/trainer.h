#pragma once

// Training the float network: mini-batch gradient descent with Adam on the
// loss
//   (sigmoid(prediction / K) - (lambda * sigmoid(score / K) + (1 - lambda) * result))^2
// averaged over the batch, the prediction and the search's score in the
// engine's units and the game's result (1, 0.5, 0) for the side to move.
//
// A batch is cut into one contiguous share per thread; each thread sums the
// gradients of its share into a buffer of its own, and the buffers are added
// in the threads' order, so that the same seed, data and thread count give
// the same network bit for bit. Only the input layer's rows of the inputs
// that a batch has active are stepped (with the hidden layer's bias, which
// is always active); the output layer is stepped every batch.

#include <cstdint>
#include <vector>

#include "tools/float_network.h"
#include "tools/training_record.h"

struct LossSettings {
  double scale = 300;   // K, in the engine's units
  double lambda = 0.75; // the search score's weight, the result's is 1 - lambda
};

struct TrainerSettings {
  LossSettings loss;
  int batchSize = 16384;
  double learningRate = 0.001;
  int dropEpoch = 0;  // from this epoch on (counted from 1) the rate is a tenth; 0 never
  int threads = 1;
};

// Everything a run needs to go on where it stopped: the network, Adam's
// moments and step count, the epochs done and the seed (from which the
// initial network and every epoch's shuffle follow).
struct TrainingState {
  FloatNetwork network;
  std::vector<float> firstMoment = std::vector<float>(ParameterCount);
  std::vector<float> secondMoment = std::vector<float>(ParameterCount);
  std::uint64_t steps = 0;
  int epochsDone = 0;
  std::uint64_t seed = 0;
};

TrainingState StartTraining(std::uint64_t seed);

// The mean loss of the network over the records.
double MeanLoss(const FloatNetwork& network, const std::vector<TrainingRecord>& records, const LossSettings& loss,
                int threads);

// Trains the epoch after state.epochsDone over the records, shuffled from
// the seed and the epoch, and counts it done; returns the mean loss of its
// batches, each taken before its step.
double TrainEpoch(TrainingState& state, const std::vector<TrainingRecord>& records, const TrainerSettings& settings);
