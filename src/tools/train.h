#pragma once

// `zelka train --data FILE[,FILE...] [options]`: the evaluation network
// trained on training records (tools/training_record.h) and written as a
// network file (eval/network/layout.h), with a checkpoint after every epoch
// from which --resume goes on. docs/training.md describes the method.

#include <string>

inline constexpr char TrainSynopsis[] = "train --data FILES [...]";
inline constexpr char TrainPurpose[] = "train the evaluation network on training records";
std::string TrainArguments();

// Runs the command-line tool; returns the process exit status: 0, 1 when
// the data, the checkpoint or an output file cannot be read or written, or
// 2 for arguments it cannot take.
int RunTrainTool(int argc, char** argv);
