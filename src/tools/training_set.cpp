/*
 * Reads record files chunk by chunk, decodes each record only to check it, and appends its raw
 * bytes to one of the two shares by their hash. Records accepted before a fault stay in the set,
 * so a failed load can leave it partly filled.
 */
#include "tools/training_set.h"

#include <cstdio>
#include <memory>

namespace {

// FNV-1a over the record's 32 bytes, then a final mix so that the low bits
// depend on all of them.
std::uint64_t RecordHash(const TrainingRecord& record) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (const std::uint8_t byte : record) hash = (hash ^ byte) * 0x100000001B3ull;
  hash ^= hash >> 33;
  hash *= 0xFF51AFD7ED558CCDull;
  return hash ^ (hash >> 33);
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

constexpr std::size_t RecordsPerRead = 1 << 15;

}  // namespace

// The remainder is 0..99, so 0 holds out nothing and 100 everything. Equal records share a side,
// and a higher percent only moves records into validation.
bool IsHeldOut(const TrainingRecord& record, int percent) {
  return static_cast<int>(RecordHash(record) % 100) < percent;
}

bool LoadTrainingFile(const std::string& path, int percent, TrainingSet& set, std::string& fault, int& cutBytes) {
  cutBytes = 0;
  // Binary: the platform's text-file opener would translate line ends on Windows.
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    fault = "cannot read \"" + path + "\": cannot open it";
    return false;
  }
  std::vector<TrainingRecord> chunk(RecordsPerRead);
  std::uint64_t index = 0;
  for (;;) {
    // Counted in bytes to expose a cut record: 100 bytes are 3 records and 4 left over.
    const std::size_t bytes = std::fread(chunk.data(), 1, chunk.size() * TrainingRecordBytes, file.get());
    const std::size_t records = bytes / TrainingRecordBytes;
    for (std::size_t i = 0; i < records; ++i, ++index) {
      DecodedRecord decoded;
      if (!DecodeRecord(chunk[i], decoded)) {
        fault = "\"" + path + "\" holds no training record at record " + std::to_string(index) + " (byte " +
                std::to_string(index * TrainingRecordBytes) + ")";
        return false;
      }
      (IsHeldOut(chunk[i], percent) ? set.validation : set.training).push_back(chunk[i]);
    }
    // A short read is the end or an error. A file that exactly fills its last chunk takes one more
    // read, of 0 bytes.
    if (bytes < chunk.size() * TrainingRecordBytes) {
      if (std::ferror(file.get())) {
        fault = "cannot read \"" + path + "\": a read failed";
        return false;
      }
      cutBytes = static_cast<int>(bytes % TrainingRecordBytes);
      return true;
    }
  }
}
