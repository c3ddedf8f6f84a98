#pragma once

// A task run once for each index 0..threads-1 at the same time, index 0 on
// the calling thread, returning when all are done. An index whose thread
// cannot start runs on the calling thread afterwards, so the work and its
// results stay the same, only slower.

#include <vector>

#include "platform/thread.h"

template <typename Task>  // void task(int index)
void RunOnThreads(int threads, Task& task) {
  struct Call {
    Task* task;
    int index;
  };
  std::vector<Call> calls(static_cast<std::size_t>(threads));
  std::vector<NativeThread*> started(static_cast<std::size_t>(threads), nullptr);
  for (int i = 1; i < threads; ++i) {
    calls[i] = {&task, i};
    started[i] = StartThread([](void* call) { (*static_cast<Call*>(call)->task)(static_cast<Call*>(call)->index); },
                             &calls[i]);
  }
  task(0);
  for (int i = 1; i < threads; ++i) {
    if (started[i] != nullptr)
      JoinThread(started[i]);
    else
      task(i);
  }
}
