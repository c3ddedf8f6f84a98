#pragma once

// The vector kernels of x86 processors (eval/network/kernels_sse2.cpp and
// kernels_avx2.cpp), each compiled for its instruction set by function
// attributes alone, so that the rest of the binary runs on any x86-64.

#include "eval/network/kernels.h"

extern const NetworkKernels Sse2Kernels;
extern const NetworkKernels Avx2Kernels;
