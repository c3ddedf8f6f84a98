#include "platform/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

struct Task {
  std::atomic<int>* started;
  int result = 0;
};

// Recurses far enough that a thread with a small default stack would
// overflow: the search needs its own stack size on every thread.
int DeepSum(int depth) {
  volatile char frame[1024] = {};
  return depth == 0 ? frame[0] : 1 + DeepSum(depth - 1) + frame[depth % 1024];
}

void RunTask(void* argument) {
  Task& task = *static_cast<Task*>(argument);
  task.started->fetch_add(1);
  task.result = DeepSum(2000);
}

TEST(Thread, StartedThreadsRunTheirEntryAndJoin) {
  std::atomic<int> started{0};
  std::vector<Task> tasks(8, Task{&started});
  std::vector<NativeThread*> threads;
  for (Task& task : tasks) {
    NativeThread* thread = StartThread(RunTask, &task);
    ASSERT_NE(thread, nullptr);
    threads.push_back(thread);
  }
  for (NativeThread* thread : threads) JoinThread(thread);
  // Joining makes each thread's writes visible.
  EXPECT_EQ(started.load(), 8);
  for (const Task& task : tasks) EXPECT_EQ(task.result, 2000);
}

}  // namespace
