#pragma once

// The training data in memory: every record of the files given, checked
// once as they are read, 32 bytes a position, split into the positions
// trained on and a held-out share for validation. Which share a record
// falls into follows from its own bytes, so that appending data to a file
// never moves a record from one share to the other.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/training_record.h"

struct TrainingSet {
  std::vector<TrainingRecord> training;
  std::vector<TrainingRecord> validation;
};

// Whether a record is held out when `percent` of them are (a hash of its bytes).
bool IsHeldOut(const TrainingRecord& record, int percent);

// Adds the records of the file at `path` to `set`, holding `percent` of
// them out. False with the reason in `fault` when the file cannot be read or
// holds bytes that are no record; a last record cut short (a writer stopped
// mid-record) is left out, and `cutBytes` says how many bytes it had.
bool LoadTrainingFile(const std::string& path, int percent, TrainingSet& set, std::string& fault, int& cutBytes);
