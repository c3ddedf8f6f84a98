// The choice of kernels on a processor without vector kernels of its own.

#include "eval/network/kernels.h"

namespace {

const NetworkKernels* const Usable[] = {&PortableKernels};

}  // namespace

std::span<const NetworkKernels* const> UsableKernels() { return Usable; }
const NetworkKernels& ChosenKernels() { return PortableKernels; }
