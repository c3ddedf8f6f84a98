/*
 * Turns network weights into file bytes and back. Writing appends the fields in order and ends
 * with a CRC over all the bytes before it. Parsing checks size, magic, version, shape and checksum
 * in that order, and copies into the caller's weights only once all have passed, so a failure
 * leaves them as they were. Both directions must visit the fields in the same order, since nothing
 * in the bytes marks where one ends.
 */
#include "eval/network/network_file.h"

#include <array>
#include <cstring>

namespace {

// Entry n is byte n taken through eight shifts, low bit first: 128 shifts down to 1 in seven, and
// the eighth gives 0xEDB88320.
const auto CrcTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int bit = 0; bit < 8; ++bit) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

// Little-endian writes and reads, whatever the host's order.
struct Writer {
  std::vector<std::uint8_t>& bytes;
  void u32(std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(v >> shift));
  }
  void i16s(const std::int16_t* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      // Unsigned first, so that the mask and shift work on the bit pattern: -2 is 0xFFFE, written
      // as FE FF.
      const auto v = static_cast<std::uint16_t>(values[i]);
      bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
      bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    }
  }
};

struct Reader {
  const std::uint8_t* at;
  std::uint32_t u32() {
    // The top byte is widened before its shift: as a promoted int, 0x80 << 24 would not fit.
    const std::uint32_t v = at[0] | at[1] << 8 | at[2] << 16 | static_cast<std::uint32_t>(at[3]) << 24;
    at += 4;
    return v;
  }
  void i16s(std::int16_t* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i, at += 2) values[i] = static_cast<std::int16_t>(at[0] | at[1] << 8);
  }
};

}  // namespace

std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t size) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) c = CrcTable[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

const char* NetworkFileFaultText(NetworkFileFault fault) {
  switch (fault) {
    case NetworkFileFault::None: return "a network";
    case NetworkFileFault::WrongSize: return "not the size of a network";
    case NetworkFileFault::NotANetwork: return "not a network file";
    case NetworkFileFault::OtherVersion: return "a network of another version";
    case NetworkFileFault::OtherShape: return "a network of another shape";
    case NetworkFileFault::BadChecksum: return "a network whose checksum does not match";
  }
  return "";
}

std::vector<std::uint8_t> SerializeNetwork(const NetworkWeights& weights) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(NetworkFileBytes);
  Writer out{bytes};
  bytes.insert(bytes.end(), std::begin(NetworkMagic), std::end(NetworkMagic));
  out.u32(NetworkVersion);
  out.u32(NetworkInputs);
  out.u32(NetworkHidden);
  out.i16s(weights.inputWeights, std::size(weights.inputWeights));
  out.i16s(weights.inputBias, std::size(weights.inputBias));
  out.i16s(weights.outputWeights, std::size(weights.outputWeights));
  out.u32(static_cast<std::uint32_t>(weights.outputBias));
  out.u32(Crc32(bytes.data(), bytes.size()));
  return bytes;
}

NetworkFileFault ParseNetwork(const std::uint8_t* bytes, std::size_t size, NetworkWeights& weights) {
  // Comes first: the reads below have no bounds checks of their own and rely on this exact size.
  if (size != NetworkFileBytes) return NetworkFileFault::WrongSize;
  if (std::memcmp(bytes, NetworkMagic, sizeof NetworkMagic) != 0) return NetworkFileFault::NotANetwork;
  Reader in{bytes + sizeof NetworkMagic};
  if (in.u32() != NetworkVersion) return NetworkFileFault::OtherVersion;
  if (in.u32() != NetworkInputs || in.u32() != NetworkHidden) return NetworkFileFault::OtherShape;
  // A second reader takes the last four bytes, leaving `in` at the start of the weights.
  Reader tail{bytes + size - 4};
  if (tail.u32() != Crc32(bytes, size - 4)) return NetworkFileFault::BadChecksum;
  in.i16s(weights.inputWeights, std::size(weights.inputWeights));
  in.i16s(weights.inputBias, std::size(weights.inputBias));
  in.i16s(weights.outputWeights, std::size(weights.outputWeights));
  weights.outputBias = static_cast<std::int32_t>(in.u32());
  return NetworkFileFault::None;
}
