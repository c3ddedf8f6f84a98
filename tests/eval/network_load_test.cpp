// Network files from disk: a good one loads, and one broken in each way is
// refused with its reason while the weights in use stay as they were.

#include "eval/network/network_load.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>
#include <string>
#include <vector>

#include "network_test_weights.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a folder named after the process, so that test processes running side by side do
// not overwrite each other's files. It is removed with its contents after each test, so no file
// carries over to the next.
class NetworkLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("zelka-network-load-" + std::to_string(::getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const fs::path path = folder / name;
    // The stream is a temporary that ends with this statement, so the bytes are flushed and the
    // file closed before the path is handed to the loader. Opening truncates, so a short case
    // written over a longer one leaves no old tail.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path.string();
  }

  fs::path folder;
};

// Compares field by field, so that padding in the struct could not make equal weights differ.
bool SameWeights(const NetworkWeights& a, const NetworkWeights& b) {
  return std::memcmp(a.inputWeights, b.inputWeights, sizeof a.inputWeights) == 0 &&
         std::memcmp(a.inputBias, b.inputBias, sizeof a.inputBias) == 0 &&
         std::memcmp(a.outputWeights, b.outputWeights, sizeof a.outputWeights) == 0 && a.outputBias == b.outputBias;
}

TEST_F(NetworkLoadTest, AGoodFileLoads) {
  const auto file = RandomWeights(1, 1000);
  const std::string path = Write("good.nnue", SerializeNetwork(*file));
  // Another seed than the file's, so the comparison below holds only if the load replaced these
  // weights.
  auto inUse = RandomWeights(2, 1000);
  EXPECT_EQ(LoadNetworkFile(path.c_str(), *inUse), nullptr);
  EXPECT_TRUE(SameWeights(*inUse, *file));
}

TEST_F(NetworkLoadTest, ABrokenFileIsRefusedAndTheNetworkInUseStays) {
  const std::vector<std::uint8_t> good = SerializeNetwork(*RandomWeights(1, 1000));
  struct Case {
    const char* what;
    // Changes the case's own copy of the good bytes in place. The magic, version and shape cases
    // reseal it, so that the checksum is not a second fault; the last two cases leave it
    // mismatched.
    std::function<void(std::vector<std::uint8_t>&)> breakIt;
    const char* reason;
  };
  const Case cases[] = {
      {"truncated", [](auto& bytes) { bytes.resize(bytes.size() / 2); }, "not the size of a network"},
      {"empty", [](auto& bytes) { bytes.clear(); }, "not the size of a network"},
      {"a byte too long", [](auto& bytes) { bytes.push_back(0); }, "not the size of a network"},
      {"another magic", [](auto& bytes) { bytes[0] = 'X'; Reseal(bytes); }, "not a network file"},
      {"another version", [](auto& bytes) { PutU32(bytes, 4, NetworkVersion + 1); Reseal(bytes); },
       "a network of another version"},
      {"another shape", [](auto& bytes) { PutU32(bytes, 12, NetworkHidden * 2); Reseal(bytes); },
       "a network of another shape"},
      {"a weight changed", [](auto& bytes) { bytes[1000] ^= 1; }, "a network whose checksum does not match"},
      {"the checksum changed", [](auto& bytes) { bytes.back() ^= 0x80; }, "a network whose checksum does not match"},
  };
  const auto original = RandomWeights(2, 1000);
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = good;
    c.breakIt(bytes);
    const std::string path = Write("broken.nnue", bytes);
    // The same seed and spread as for original, so both start equal and a value changed by a
    // refused load would show.
    auto inUse = RandomWeights(2, 1000);
    const char* reason = LoadNetworkFile(path.c_str(), *inUse);
    ASSERT_NE(reason, nullptr) << c.what;
    EXPECT_STREQ(reason, c.reason) << c.what;
    EXPECT_TRUE(SameWeights(*inUse, *original)) << c.what;
  }
}

TEST_F(NetworkLoadTest, WhatIsNoFileIsRefused) {
  auto inUse = RandomWeights(2, 1000);
  // On POSIX systems a folder can often be opened for reading and fails only when read, so it can
  // get past a check of the open alone.
  for (const std::string& path : {(folder / "missing.nnue").string(), folder.string()}) {
    const char* reason = LoadNetworkFile(path.c_str(), *inUse);
    ASSERT_NE(reason, nullptr) << path;
    EXPECT_STREQ(reason, "not a file that can be read") << path;
  }
  // The same weights went through both refusals; the seed gives their starting values again to
  // compare with.
  EXPECT_TRUE(SameWeights(*inUse, *RandomWeights(2, 1000)));
}

}  // namespace
