/*
 * Keeps threads parked on one monitor and hands them tasks by raising a generation counter.
 * RunTaskEntry publishes the entry, its context and the running count under the lock, runs index 0
 * and the indexes without a thread itself, then waits until running falls to 0. StartTaskThreads
 * comes before it and StopTaskThreads after the last task.
 */
#include "tools/task_threads.h"

namespace {

// A started thread's life: each task handed out once, until told to quit.
void Serve(TaskThreads& threads, int index) {
  // The last generation this thread ran: a wake-up without a new task sends it back to waiting,
  // and a task published before its first wait is still seen.
  std::uint64_t done = 0;
  LockMonitor(threads.monitor);
  for (;;) {
    while (threads.generation == done && !threads.quitting) WaitMonitor(threads.monitor);
    if (threads.quitting) break;
    done = threads.generation;
    const TaskThreads::Entry entry = threads.entry;
    void* const context = threads.context;
    UnlockMonitor(threads.monitor);
    // Run without the lock, or the tasks would take turns.
    entry(context, index);
    LockMonitor(threads.monitor);
    if (--threads.running == 0) NotifyMonitor(threads.monitor);
  }
  UnlockMonitor(threads.monitor);
}

}  // namespace

void StartTaskThreads(TaskThreads& threads, int count) {
  threads.count = count;
  threads.starts.assign(static_cast<std::size_t>(count), {});
  threads.threads.assign(static_cast<std::size_t>(count), nullptr);
  threads.monitor = count > 1 ? CreateMonitor() : nullptr;
  // With one thread or no monitor `started` stays 0, and RunTaskEntry runs every index on the
  // caller.
  if (threads.monitor == nullptr) return;
  for (int i = 1; i < count; ++i) {
    threads.starts[i] = {&threads, i};
    threads.threads[i] = StartThread(
        [](void* start) { Serve(*static_cast<TaskThreadStart*>(start)->threads, static_cast<TaskThreadStart*>(start)->index); },
        &threads.starts[i]);
    threads.started += threads.threads[i] != nullptr;
  }
}

void StopTaskThreads(TaskThreads& threads) {
  if (threads.monitor == nullptr) return;
  LockMonitor(threads.monitor);
  threads.quitting = true;
  NotifyMonitor(threads.monitor);
  UnlockMonitor(threads.monitor);
  for (NativeThread* thread : threads.threads)
    if (thread != nullptr) JoinThread(thread);
  DestroyMonitor(threads.monitor);
  threads.monitor = nullptr;
}

void RunTaskEntry(TaskThreads& threads, TaskThreads::Entry entry, void* context) {
  if (threads.started > 0) {
    LockMonitor(threads.monitor);
    threads.entry = entry;
    threads.context = context;
    // Set under the same lock as the generation, so no thread counts down a stale number.
    threads.running = threads.started;
    ++threads.generation;
    NotifyMonitor(threads.monitor);
    UnlockMonitor(threads.monitor);
  }
  entry(context, 0);
  for (int i = 1; i < threads.count; ++i)
    if (threads.threads[i] == nullptr) entry(context, i);
  if (threads.started == 0) return;
  LockMonitor(threads.monitor);
  while (threads.running > 0) WaitMonitor(threads.monitor);
  UnlockMonitor(threads.monitor);
}
