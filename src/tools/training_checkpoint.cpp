/*
 * Turns a TrainingState into one flat byte vector and back. The reader takes the fields in exactly
 * the order the writer appends them, so a field added on one side must be added on the other and
 * in the byte counts. Parsing finishes its checks before it assigns anything, so a rejected
 * checkpoint leaves the caller's state as it was.
 */
#include "tools/training_checkpoint.h"

#include <bit>
#include <cstring>

#include "eval/network/network_file.h"

namespace {

constexpr char CheckpointMagic[4] = {'Z', 'K', 'T', 'C'};
constexpr std::uint32_t CheckpointVersion = 1;
constexpr std::size_t CheckpointHeaderBytes = 4 + 4 + 4 + 4 + 8 + 4 + 8;
constexpr std::size_t CheckpointBytes = CheckpointHeaderBytes + 3 * 4 * ParameterCount + 4;

void PutUnsigned(std::vector<std::uint8_t>& bytes, std::uint64_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Moves `at` past the field, so that successive calls read successive fields.
std::uint64_t GetUnsigned(const std::uint8_t*& at, int size) {
  std::uint64_t value = 0;
  for (int i = 0; i < size; ++i) value |= std::uint64_t{at[i]} << (8 * i);
  at += size;
  return value;
}

void PutFloats(std::vector<std::uint8_t>& bytes, const std::vector<float>& values) {
  for (const float value : values) PutUnsigned(bytes, std::bit_cast<std::uint32_t>(value), 4);
}

// Fills the elements already there without resizing: a vector of the wrong length would shift
// every later read.
void GetFloats(const std::uint8_t*& at, std::vector<float>& values) {
  for (float& value : values) value = std::bit_cast<float>(static_cast<std::uint32_t>(GetUnsigned(at, 4)));
}

}  // namespace

std::vector<std::uint8_t> SerializeCheckpoint(const TrainingState& state) {
  std::vector<std::uint8_t> bytes(std::begin(CheckpointMagic), std::end(CheckpointMagic));
  bytes.reserve(CheckpointBytes);
  PutUnsigned(bytes, CheckpointVersion, 4);
  PutUnsigned(bytes, NetworkInputs, 4);
  PutUnsigned(bytes, NetworkHidden, 4);
  PutUnsigned(bytes, state.seed, 8);
  PutUnsigned(bytes, static_cast<std::uint32_t>(state.epochsDone), 4);
  PutUnsigned(bytes, state.steps, 8);
  PutFloats(bytes, state.network.parameters);
  PutFloats(bytes, state.firstMoment);
  PutFloats(bytes, state.secondMoment);
  // The sum is taken before its own four bytes are appended.
  PutUnsigned(bytes, Crc32(bytes.data(), bytes.size()), 4);
  return bytes;
}

bool ParseCheckpoint(const std::vector<std::uint8_t>& bytes, TrainingState& state, std::string& fault) {
  // The exact length is tested first, which keeps every read below inside the vector.
  if (bytes.size() != CheckpointBytes || std::memcmp(bytes.data(), CheckpointMagic, 4) != 0) {
    fault = "not a checkpoint of this trainer";
    return false;
  }
  const std::uint8_t* at = bytes.data() + 4;
  // `||` runs left to right, so the three reads follow the file's order.
  if (GetUnsigned(at, 4) != CheckpointVersion || GetUnsigned(at, 4) != NetworkInputs ||
      GetUnsigned(at, 4) != NetworkHidden) {
    fault = "a checkpoint of another version or network shape";
    return false;
  }
  // A pointer of its own: `at` must stay on the seed.
  const std::uint8_t* tail = bytes.data() + bytes.size() - 4;
  if (GetUnsigned(tail, 4) != Crc32(bytes.data(), bytes.size() - 4)) {
    fault = "a checkpoint whose checksum does not match";
    return false;
  }
  state.seed = GetUnsigned(at, 8);
  state.epochsDone = static_cast<int>(GetUnsigned(at, 4));
  state.steps = GetUnsigned(at, 8);
  GetFloats(at, state.network.parameters);
  GetFloats(at, state.firstMoment);
  GetFloats(at, state.secondMoment);
  return true;
}
