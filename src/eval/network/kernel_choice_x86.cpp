// The choice of kernels on an x86 processor, asked once what it runs (the
// compiler's test also asks whether the system saves the AVX registers).

#include <vector>

#include "eval/network/kernels_x86.h"

namespace {

const std::vector<const NetworkKernels*>& Usable() {
  static const std::vector<const NetworkKernels*> usable = [] {
    std::vector<const NetworkKernels*> sets{&PortableKernels};
    __builtin_cpu_init();
    if (__builtin_cpu_supports("sse2")) sets.push_back(&Sse2Kernels);
    if (__builtin_cpu_supports("avx2")) sets.push_back(&Avx2Kernels);
    return sets;
  }();
  return usable;
}

}  // namespace

std::span<const NetworkKernels* const> UsableKernels() { return Usable(); }
const NetworkKernels& ChosenKernels() { return *Usable().back(); }
