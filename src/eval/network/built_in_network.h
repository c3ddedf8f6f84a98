#pragma once

// The bytes of the network file built into the binary, generated from
// networks/ at build time (cmake/embed_network.cmake).

#include <cstddef>
#include <cstdint>

extern const std::uint8_t BuiltInNetworkBytes[];
extern const std::size_t BuiltInNetworkSize;
