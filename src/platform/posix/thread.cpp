// Threads on POSIX systems: pthreads.

#include "platform/thread.h"

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

// Maps threads and monitors onto pthreads, behind heap records that callers hold by pointer.
// StartThread stores the entry and its argument, RunEntry calls them on the new thread, and
// JoinThread frees the record once that thread has ended. A monitor pairs one mutex with one
// condition, and a wait must be entered with that mutex held.
struct NativeThread {
  pthread_t id;
  ThreadEntry entry;
  void* argument;
};

namespace {

void* RunEntry(void* record) {
  // Touches just the fields filled in before the thread was created: pthread_create may still be
  // writing `id` at this point.
  const NativeThread& thread = *static_cast<NativeThread*>(record);
  thread.entry(thread.argument);
  return nullptr;
}

}  // namespace

NativeThread* StartThread(ThreadEntry entry, void* argument) {
  auto* thread = new NativeThread{{}, entry, argument};
  pthread_attr_t attributes;
  bool started = false;
  if (pthread_attr_init(&attributes) == 0) {
    started = pthread_attr_setstacksize(&attributes, ThreadStackBytes) == 0 &&
              pthread_create(&thread->id, &attributes, RunEntry, thread) == 0;
    // A thread already started no longer depends on the attributes, so they are released on
    // success and failure alike.
    pthread_attr_destroy(&attributes);
  }
  if (started) return thread;
  delete thread;
  return nullptr;
}

void JoinThread(NativeThread* thread) {
  pthread_join(thread->id, nullptr);
  delete thread;
}

struct NativeMonitor {
  pthread_mutex_t mutex;
  pthread_cond_t condition;
};

NativeMonitor* CreateMonitor() {
  auto* monitor = new NativeMonitor;
  if (pthread_mutex_init(&monitor->mutex, nullptr) != 0) {
    delete monitor;
    return nullptr;
  }
  if (pthread_cond_init(&monitor->condition, nullptr) != 0) {
    pthread_mutex_destroy(&monitor->mutex);
    delete monitor;
    return nullptr;
  }
  return monitor;
}

void DestroyMonitor(NativeMonitor* monitor) {
  pthread_cond_destroy(&monitor->condition);
  pthread_mutex_destroy(&monitor->mutex);
  delete monitor;
}

void LockMonitor(NativeMonitor* monitor) { pthread_mutex_lock(&monitor->mutex); }

void UnlockMonitor(NativeMonitor* monitor) { pthread_mutex_unlock(&monitor->mutex); }

void WaitMonitor(NativeMonitor* monitor) { pthread_cond_wait(&monitor->condition, &monitor->mutex); }

void NotifyMonitor(NativeMonitor* monitor) { pthread_cond_broadcast(&monitor->condition); }

int ProcessorCount() {
#ifdef __linux__
  // The processors this process may run on (taskset narrows them), not all the machine has.
  cpu_set_t allowed;
  // The call fails if the kernel's mask is larger than cpu_set_t; the count of online processors
  // then serves instead.
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0) return CPU_COUNT(&allowed);
#endif
  const long count = sysconf(_SC_NPROCESSORS_ONLN);
  // sysconf gives -1 on failure, which becomes 1 here.
  return count > 0 ? static_cast<int>(count) : 1;
}
