// Line input through a pipe: pending only when a whole line or the end of
// input is waiting, long lines refused whole, the end of input read as empty
// lines for ever.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "platform/input.h"

namespace {

class LineInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(descriptors), 0);
    SetInputDescriptor(descriptors[0]);
  }
  void TearDown() override {
    closeWriter();
    close(descriptors[0]);
    SetInputDescriptor(0);
  }
  void write(const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
      ssize_t count = ::write(descriptors[1], bytes.data() + done, bytes.size() - done);
      ASSERT_GT(count, 0);
      done += static_cast<std::size_t>(count);
    }
  }
  void closeWriter() {
    if (descriptors[1] >= 0) close(descriptors[1]);
    descriptors[1] = -1;
  }
  // Reads one line into a buffer of the engine's size; returns the text and
  // whether the line was accepted.
  std::pair<std::string, bool> read(std::size_t capacity = CommandLineCapacity) {
    line.assign(capacity, '#');
    bool accepted = ReadCommandLine(line.data(), capacity);
    return {std::string(line.c_str()), accepted};
  }
  // Polls until input is pending; the writer may be a thread still writing.
  bool becomesPending() {
    for (int tries = 0; tries < 2000; ++tries) {
      if (InputPending()) return true;
      usleep(1000);
    }
    return false;
  }

  int descriptors[2] = {-1, -1};
  std::string line;
};

using Read = std::pair<std::string, bool>;

TEST_F(LineInput, PendingOnlyOnceTheLineFeedArrives) {
  EXPECT_FALSE(InputPending());
  write("isre");
  EXPECT_FALSE(InputPending());
  write("ady\n");
  EXPECT_TRUE(InputPending());
  EXPECT_EQ(read(), Read("isready", true));
  EXPECT_FALSE(InputPending());
}

TEST_F(LineInput, SeveralLinesInOneWriteComeOneByOne) {
  write("ucci\n\nposition startpos\r\nquit\n");
  EXPECT_EQ(read(), Read("ucci", true));
  EXPECT_EQ(read(), Read("", true));
  EXPECT_EQ(read(), Read("position startpos", true));  // a carriage return before the line feed is dropped
  EXPECT_TRUE(InputPending());
  EXPECT_EQ(read(), Read("quit", true));
}

TEST_F(LineInput, EndOfInputIsPendingAndReadsAsEmptyLines) {
  write("stop");
  EXPECT_FALSE(InputPending());
  closeWriter();
  EXPECT_TRUE(InputPending());
  EXPECT_EQ(read(), Read("stop", true));  // the last line lacks its line feed
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(InputPending());
    EXPECT_EQ(read(), Read("", true));
  }
}

TEST_F(LineInput, TheLongestLineThatFitsIsAccepted) {
  std::string longest(CommandLineCapacity - 1, 'x');
  std::thread writer([&] { write(longest + "\nnext\n"); });
  EXPECT_EQ(read(), Read(longest, true));
  EXPECT_EQ(read(), Read("next", true));
  writer.join();
}

TEST_F(LineInput, ALongerLineIsRefusedWholeAndTheNextLineIsRead) {
  std::thread writer([&] { write(std::string(CommandLineCapacity, 'x') + "yyy\nnext\n"); });
  EXPECT_EQ(read(), Read("", false));
  EXPECT_EQ(read(), Read("next", true));
  writer.join();
}

TEST_F(LineInput, AFullBufferIsPendingBeforeTheLineEnds) {
  // The search must learn of the refused line without waiting for its end.
  std::thread writer([&] { write(std::string(CommandLineCapacity + 100, 'x')); });
  EXPECT_TRUE(becomesPending());
  EXPECT_EQ(read(), Read("", false));
  writer.join();
  EXPECT_FALSE(InputPending());  // the rest is dropped as it arrives
  write("tail of the long line\nisready\n");
  EXPECT_TRUE(InputPending());
  EXPECT_EQ(read(), Read("isready", true));
}

TEST_F(LineInput, TheCallersCapacityBoundsTheLine) {
  write("12345678\n1234567\nabcdefghijkl");
  EXPECT_EQ(read(8), Read("", false));
  EXPECT_EQ(read(8), Read("1234567", true));
  EXPECT_EQ(read(8), Read("", false));  // partial and already too long: refused at once
  write("mnop\nok\n");
  EXPECT_EQ(read(8), Read("ok", true));
}

}  // namespace
