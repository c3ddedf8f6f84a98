#pragma once

// The trainer's threads: started once for an epoch and parked on a monitor
// between the tasks they are handed, so that the many short tasks of an
// epoch (two a batch) do not each pay for starting threads. A task runs
// once for each index 0..count-1 at the same time, index 0 on the calling
// thread, and RunTask returns when all are done. An index whose thread could
// not start runs on the calling thread afterwards, so the work and its
// results stay the same, only slower.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/thread.h"

struct TaskThreads;

struct TaskThreadStart {
  TaskThreads* threads;
  int index;
};

struct TaskThreads {
  using Entry = void (*)(void* context, int index);

  int count = 1;
  NativeMonitor* monitor = nullptr;
  std::vector<TaskThreadStart> starts;
  std::vector<NativeThread*> threads;  // by index, nullptr where none started
  int started = 0;
  // Under the monitor's lock:
  Entry entry = nullptr;
  void* context = nullptr;
  std::uint64_t generation = 0;  // tasks handed out
  int running = 0;               // threads still in the current task
  bool quitting = false;
};

// Starts count - 1 threads beside the calling one (none where the system
// gives no monitor); the record must stay where it is until StopTaskThreads.
void StartTaskThreads(TaskThreads& threads, int count);
void StopTaskThreads(TaskThreads& threads);

void RunTaskEntry(TaskThreads& threads, TaskThreads::Entry entry, void* context);

template <typename Task>  // void task(int index)
void RunTask(TaskThreads& threads, Task& task) {
  RunTaskEntry(threads, [](void* context, int index) { (*static_cast<Task*>(context))(index); }, &task);
}
