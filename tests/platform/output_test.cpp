// WriteLine into a captured stream.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/output.h"

namespace {

// The parameter is a plain function pointer, so only lambdas without captures fit. The stream is
// detached before it is rewound and read back, and the temporary file vanishes when it is closed.
std::string Captured(void (*write)()) {
  std::FILE* stream = std::tmpfile();
  SetOutputStream(stream);
  write();
  SetOutputStream(nullptr);
  std::rewind(stream);
  std::string text;
  for (int c; (c = std::fgetc(stream)) != EOF;) text += static_cast<char>(c);
  std::fclose(stream);
  return text;
}

TEST(WriteLine, FormatsAndEndsEachLineWithOneLineFeed) {
  EXPECT_EQ(Captured([] { WriteLine("info depth %d", 7); }), "info depth 7\n");
  EXPECT_EQ(Captured([] { WriteLine(""); }), "\n");
  EXPECT_EQ(Captured([] { WriteLine("%s", "bestmove h2e2"); }), "bestmove h2e2\n");
}

TEST(WriteLine, CutsALineLongerThanItsBuffer) {
  // Static, so that the lambda below can use it without a capture.
  static const std::string longText(10000, 'x');
  std::string written = Captured([] { WriteLine("unknown UCCI command: %s", longText.c_str()); });
  // The prefix and text make 22 + 10000 characters; 4095 of them are kept and the line feed takes
  // the last place.
  ASSERT_EQ(written.size(), 4096u);
  EXPECT_EQ(written.substr(0, 22), "unknown UCCI command: ");
  EXPECT_EQ(written.back(), '\n');
  EXPECT_EQ(written.find('\n'), 4095u);
}

}  // namespace
