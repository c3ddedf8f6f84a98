/*
 * Trains the float network by Adam on shuffled batches and measures its mean loss. TrainEpoch runs
 * two tasks a batch on one pool of threads: Gradients has each thread sum its samples into a
 * buffer of its own, then Step has each thread merge and clear a range of rows across all buffers
 * and update those weights. The first task must be finished everywhere before the second starts,
 * which RunTask ensures by returning only when all indexes are done. Buffers, pool and shares all
 * rely on the same thread count.
 */
#include "tools/trainer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "tools/adam.h"
#include "tools/task_threads.h"
#include "tools/training_random.h"

namespace {

constexpr std::uint64_t ShuffleStreamBase = 1;
constexpr float LearningRateDrop = 0.1f;

double Sigmoid(double x) { return 1 / (1 + std::exp(-x)); }

struct Sample {
  ActiveInputs inputs;
  double target;
};

// The target mixes the squashed score with the result, turned to the side to move. With lambda
// 0.75, a score equal to the scale and a win it is 0.75 * 0.731 + 0.25 * 1 = 0.798.
Sample SampleOf(const TrainingRecord& record, const LossSettings& loss) {
  DecodedRecord decoded;
  DecodeRecord(record, decoded);  // checked when it was read
  const double redResult = static_cast<int>(decoded.result) / 2.0;
  const double result = decoded.sideToMove == Red ? redResult : 1 - redResult;
  return {InputsOf(decoded), loss.lambda * Sigmoid(decoded.score / loss.scale) + (1 - loss.lambda) * result};
}

// One thread's gradient sums; rows of the input layer that no sample of
// the share touched stay zero and are skipped.
struct GradientBuffer {
  std::vector<float> gradient = std::vector<float>(ParameterCount);
  // Bytes rather than vector<bool>: in Step several threads clear flags of different rows in the
  // same buffer, and packed bits would share a word.
  std::vector<std::uint8_t> touched = std::vector<std::uint8_t>(InputRows);
  double loss = 0;
};

void AddToRow(GradientBuffer& buffer, int row, const float* delta) {
  float* target = buffer.gradient.data() + std::size_t{static_cast<unsigned>(row)} * NetworkHidden;
  for (int j = 0; j < NetworkHidden; ++j) target[j] += delta[j];
  buffer.touched[row] = 1;
}

// The sample's loss, and its gradient added to the buffer.
double AddSampleGradient(const FloatNetwork& network, const Sample& sample, const LossSettings& loss,
                         GradientBuffer& buffer) {
  ForwardPass pass;
  Forward(network, sample.inputs, pass);
  const double scaled = OutputScale / loss.scale;
  const double prediction = Sigmoid(pass.output * scaled);
  const double error = prediction - sample.target;
  // The derivative of the squared error by the raw output, through the sigmoid. A prediction of
  // 0.5 against a target of 0.75 gives 2 * -0.25 * 0.5 * 0.5 = -0.125, times `scaled`.
  const auto slope = static_cast<float>(2 * error * prediction * (1 - prediction) * scaled);

  const float* outputWeights = network.parameters.data() + OutputOffset;
  float* outputGradient = buffer.gradient.data() + OutputOffset;
  float us[NetworkHidden], them[NetworkHidden], both[NetworkHidden];
  for (int j = 0; j < NetworkHidden; ++j) {
    const float hUs = pass.us[j], hThem = pass.them[j];
    outputGradient[j] += slope * std::clamp(hUs, 0.0f, 1.0f);
    outputGradient[NetworkHidden + j] += slope * std::clamp(hThem, 0.0f, 1.0f);
    // The clamp is flat outside 0..1, so a hidden value at or beyond either end passes nothing
    // back to the input rows.
    us[j] = hUs > 0 && hUs < 1 ? slope * outputWeights[j] : 0.0f;
    them[j] = hThem > 0 && hThem < 1 ? slope * outputWeights[NetworkHidden + j] : 0.0f;
    both[j] = us[j] + them[j];
  }
  buffer.gradient[OutputBiasIndex] += slope;
  // The bias row feeds both views, so it takes the sum of their gradients.
  AddToRow(buffer, BiasRow, both);
  for (int i = 0; i < sample.inputs.count; ++i) {
    AddToRow(buffer, sample.inputs.us[i], us);
    AddToRow(buffer, sample.inputs.them[i], them);
  }
  return error * error;
}

// The share of `count` items of thread `index` out of `threads`.
std::size_t ShareStart(std::size_t count, int index, int threads) {
  // Rounding down makes each share end where the next begins, with none lost: 10 items on 3
  // threads start at 0, 3 and 6 and end at 10.
  return count * static_cast<std::size_t>(index) / static_cast<std::size_t>(threads);
}

// Sums row `row` of every buffer (in the threads' order) into `sum` and
// clears it in each; false when no buffer touched it.
bool CollectRow(std::vector<GradientBuffer>& buffers, int row, float* sum) {
  bool any = false;
  const std::size_t start = std::size_t{static_cast<unsigned>(row)} * NetworkHidden;
  std::fill_n(sum, NetworkHidden, 0.0f);
  for (GradientBuffer& buffer : buffers) {
    if (!buffer.touched[row]) continue;
    any = true;
    float* gradient = buffer.gradient.data() + start;
    for (int j = 0; j < NetworkHidden; ++j) sum[j] += gradient[j];
    // Cleared for the next batch, since Gradients resets only the loss.
    std::fill_n(gradient, NetworkHidden, 0.0f);
    buffer.touched[row] = 0;
  }
  return any;
}

// Gradients only reads the network and writes one buffer; Step writes the network, but each thread
// keeps to its own rows. Neither needs a lock.
struct BatchStep {
  TrainingState& state;
  std::vector<GradientBuffer>& buffers;
  const std::vector<TrainingRecord>& records;
  const std::uint32_t* order;  // the batch's records
  std::size_t size;
  const TrainerSettings& settings;
  float rate;

  // The gradients of the thread's share of the batch.
  void Gradients(int index) {
    GradientBuffer& buffer = buffers[index];
    buffer.loss = 0;
    const std::size_t end = ShareStart(size, index + 1, settings.threads);
    for (std::size_t i = ShareStart(size, index, settings.threads); i < end; ++i)
      buffer.loss += AddSampleGradient(state.network, SampleOf(records[order[i]], settings.loss), settings.loss, buffer);
  }

  // Adam's step on the thread's share of the input rows (the last thread
  // also on the output layer), with the batch's mean gradient.
  void Step(int index) {
    const float mean = 1.0f / static_cast<float>(size);
    float sum[NetworkHidden];
    const int end = static_cast<int>(ShareStart(InputRows, index + 1, settings.threads));
    for (int row = static_cast<int>(ShareStart(InputRows, index, settings.threads)); row < end; ++row) {
      // A row without samples is left out entirely: its weights and moments stay as they were.
      if (!CollectRow(buffers, row, sum)) continue;
      for (float& value : sum) value *= mean;
      const std::size_t start = std::size_t{static_cast<unsigned>(row)} * NetworkHidden;
      AdamStep(state.network.parameters.data() + start, state.firstMoment.data() + start,
               state.secondMoment.data() + start, sum, NetworkHidden, rate, state.steps, InputWeightBound);
    }
    // Only one thread may do the rest, as it reads and clears the output entries of every buffer.
    if (index != settings.threads - 1) return;
    // The two views' weights and then the bias, in one run: this relies on OutputBiasIndex lying
    // right after the weights.
    float output[2 * NetworkHidden + 1] = {};
    for (GradientBuffer& buffer : buffers) {
      float* gradient = buffer.gradient.data() + OutputOffset;
      // The comma adds the entry first, then clears it and moves on.
      for (float& value : output) value += *gradient, *gradient++ = 0.0f;
    }
    for (float& value : output) value *= mean;
    AdamStep(state.network.parameters.data() + OutputOffset, state.firstMoment.data() + OutputOffset,
             state.secondMoment.data() + OutputOffset, output, 2 * NetworkHidden, rate, state.steps, OutputWeightBound);
    // The largest float as bound leaves the bias practically unbounded, unlike the weights.
    AdamStep(state.network.parameters.data() + OutputBiasIndex, state.firstMoment.data() + OutputBiasIndex,
             state.secondMoment.data() + OutputBiasIndex, output + 2 * NetworkHidden, 1, rate, state.steps,
             std::numeric_limits<float>::max());
  }
};

}  // namespace

TrainingState StartTraining(std::uint64_t seed) {
  TrainingState state;
  state.network = InitialNetwork(seed);
  state.seed = seed;
  return state;
}

double MeanLoss(const FloatNetwork& network, const std::vector<TrainingRecord>& records, const LossSettings& loss,
                int threads) {
  if (records.empty()) return 0;
  // One sum per index, added up in index order, so the result repeats for a given thread count.
  std::vector<double> sums(static_cast<std::size_t>(threads));
  auto share = [&](int index) {
    const std::size_t end = ShareStart(records.size(), index + 1, threads);
    for (std::size_t i = ShareStart(records.size(), index, threads); i < end; ++i) {
      const Sample sample = SampleOf(records[i], loss);
      ForwardPass pass;
      Forward(network, sample.inputs, pass);
      const double error = Sigmoid(pass.output * OutputScale / loss.scale) - sample.target;
      sums[index] += error * error;
    }
  };
  TaskThreads pool;
  StartTaskThreads(pool, threads);
  RunTask(pool, share);
  StopTaskThreads(pool);
  return std::accumulate(sums.begin(), sums.end(), 0.0) / static_cast<double>(records.size());
}

double TrainEpoch(TrainingState& state, const std::vector<TrainingRecord>& records, const TrainerSettings& settings) {
  std::vector<std::uint32_t> order(records.size());
  std::iota(order.begin(), order.end(), 0u);
  // The stream depends on the seed and the finished epochs alone, so a resumed run shuffles as an
  // unbroken one would.
  TrainingRandom random = RandomFor(state.seed, ShuffleStreamBase + static_cast<std::uint64_t>(state.epochsDone));
  // Fisher-Yates from the end: each place takes a random one of the first i entries, itself
  // included.
  for (std::size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[random.Below(i)]);

  const int epoch = state.epochsDone + 1;
  // Epochs count from 1 here: with dropEpoch 9 and a rate of 0.001, epochs 1 to 8 use 0.001 and
  // later ones 0.0001.
  const bool dropped = settings.dropEpoch > 0 && epoch >= settings.dropEpoch;
  const auto rate = static_cast<float>(settings.learningRate) * (dropped ? LearningRateDrop : 1.0f);
  std::vector<GradientBuffer> buffers(static_cast<std::size_t>(settings.threads));
  TaskThreads pool;
  StartTaskThreads(pool, settings.threads);
  // Each sample's loss is taken before its own batch's step, so the mean covers a network that
  // changes during the epoch.
  double loss = 0;
  for (std::size_t start = 0; start < order.size(); start += static_cast<std::size_t>(settings.batchSize)) {
    // The last batch may be smaller: 40000 positions in batches of 16384 leave 7232, and Step
    // divides by that actual size.
    const std::size_t size = std::min(order.size() - start, static_cast<std::size_t>(settings.batchSize));
    BatchStep batch{state, buffers, records, order.data() + start, size, settings, rate};
    auto gradients = [&batch](int index) { batch.Gradients(index); };
    RunTask(pool, gradients);
    for (const GradientBuffer& buffer : buffers) loss += buffer.loss;
    // Raised before the step, because Adam's bias correction divides by 1 - beta^step, which is 0
    // at step 0.
    ++state.steps;
    auto step = [&batch](int index) { batch.Step(index); };
    RunTask(pool, step);
  }
  StopTaskThreads(pool);
  state.epochsDone = epoch;
  return records.empty() ? 0 : loss / static_cast<double>(records.size());
}
