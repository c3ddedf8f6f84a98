# Writes the network file INPUT as C++ source OUTPUT: an array of its bytes
# (BuiltInNetworkBytes) and its size, so that the engine needs no file of
# its own at run time and any C++ compiler builds it.

file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
if(size EQUAL 0)
  message(FATAL_ERROR "the network file ${INPUT} is empty")
endif()
# Sixty-four bytes a line.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){64})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}.new
  "// Generated from the network file at build time: do not edit.\n"
  "#include \"eval/network/built_in_network.h\"\n\n"
  "const std::uint8_t BuiltInNetworkBytes[] = {\n${bytes}\n};\n"
  "const std::size_t BuiltInNetworkSize = ${size};\n")
file(RENAME ${OUTPUT}.new ${OUTPUT})
