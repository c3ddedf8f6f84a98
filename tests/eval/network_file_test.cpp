// The network file: weights survive their bytes, and bytes broken in each
// way are refused with the fault that breaks them.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "eval/network/network_file.h"

namespace {

// Gives each array a pattern of its own, so that values written or read back out of place show up
// in the round trip. The remainder is at most 65520, so the input weights stay between -32768 and
// 32752 and fit 16 bits without wrapping. The output bias of -123456 does not fit 16 bits, so it
// survives only in a wider field.
std::unique_ptr<NetworkWeights> SomeWeights() {
  auto weights = std::make_unique<NetworkWeights>();
  for (int i = 0; i < NetworkInputs * NetworkHidden; ++i) weights->inputWeights[i] = static_cast<std::int16_t>(i % 65521 - 32768);
  for (int i = 0; i < NetworkHidden; ++i) weights->inputBias[i] = static_cast<std::int16_t>(i - 128);
  for (int i = 0; i < 2 * NetworkHidden; ++i) weights->outputWeights[i] = static_cast<std::int16_t>(-i);
  weights->outputBias = -123456;
  return weights;
}

// Writes the low byte first, whatever the machine's own byte order: 0x01020304 becomes 04 03 02
// 01. The four bytes must already be there, since nothing here grows the vector.
void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

TEST(NetworkFile, ChecksumIsZlibs) {
  // Listed as characters, not as a string literal, so that sizeof counts the nine digits without a
  // closing zero. The value expected is CRC-32's well-known check value for them.
  const std::uint8_t text[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_EQ(Crc32(text, sizeof text), 0xCBF43926u);
}

TEST(NetworkFile, WeightsSurviveTheirBytes) {
  const auto weights = SomeWeights();
  const std::vector<std::uint8_t> bytes = SerializeNetwork(*weights);
  ASSERT_EQ(bytes.size(), NetworkFileBytes);
  auto read = std::make_unique<NetworkWeights>();
  ASSERT_EQ(ParseNetwork(bytes.data(), bytes.size(), *read), NetworkFileFault::None);
  EXPECT_EQ(0, std::memcmp(read->inputWeights, weights->inputWeights, sizeof weights->inputWeights));
  EXPECT_EQ(0, std::memcmp(read->inputBias, weights->inputBias, sizeof weights->inputBias));
  EXPECT_EQ(0, std::memcmp(read->outputWeights, weights->outputWeights, sizeof weights->outputWeights));
  EXPECT_EQ(read->outputBias, weights->outputBias);
}

TEST(NetworkFile, RefusesBrokenBytes) {
  const std::vector<std::uint8_t> good = SerializeNetwork(*SomeWeights());
  // Rewrites the checksum, so that only the fault named is left.
  const auto resealed = [](std::vector<std::uint8_t> bytes) {
    // The last four bytes hold the checksum of all the bytes before them, so it is computed
    // without them.
    PutU32(bytes, bytes.size() - 4, Crc32(bytes.data(), bytes.size() - 4));
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    NetworkFileFault fault;
  };
  std::vector<Case> cases;
  // The size cases are not resealed, so WrongSize has to be decided before the checksum is
  // compared.
  cases.push_back({"truncated", {good.begin(), good.end() - 1}, NetworkFileFault::WrongSize});
  cases.push_back({"empty", {}, NetworkFileFault::WrongSize});
  auto longer = good;
  longer.push_back(0);
  cases.push_back({"a byte too many", longer, NetworkFileFault::WrongSize});
  auto magic = good;
  magic[0] = 'X';
  cases.push_back({"another magic", resealed(magic), NetworkFileFault::NotANetwork});
  auto version = good;
  PutU32(version, 4, NetworkVersion + 1);
  cases.push_back({"another version", resealed(version), NetworkFileFault::OtherVersion});
  auto shape = good;
  PutU32(shape, 12, NetworkHidden * 2);
  cases.push_back({"another hidden width", resealed(shape), NetworkFileFault::OtherShape});
  auto flipped = good;
  flipped[1000] ^= 1;
  // Keeps the old checksum on purpose: once resealed, the changed weight would be as valid as any
  // other.
  cases.push_back({"a weight changed", flipped, NetworkFileFault::BadChecksum});
  for (const Case& c : cases) {
    auto read = std::make_unique<NetworkWeights>();
    EXPECT_EQ(ParseNetwork(c.bytes.data(), c.bytes.size(), *read), c.fault) << c.what;
  }
}

}  // namespace
