#pragma once

// The trainer's checkpoint: all of a TrainingState, in a file of its own.
// Little-endian throughout:
//   char[4] "ZKTC", u32 version, u32 NetworkInputs, u32 NetworkHidden,
//   u64 seed, u32 epochs done, u64 Adam's steps,
//   f32 parameters[ParameterCount], f32 first moments[ParameterCount],
//   f32 second moments[ParameterCount] (the floats' bits, see float_network.h
//   for their order),
//   u32 CRC-32 (as the network file's) of every byte before it.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/trainer.h"

std::vector<std::uint8_t> SerializeCheckpoint(const TrainingState& state);
// False, with the reason in `fault`, for bytes that are no checkpoint of
// this network's shape.
bool ParseCheckpoint(const std::vector<std::uint8_t>& bytes, TrainingState& state, std::string& fault);
