// Threads on POSIX systems: pthreads.

#include "platform/thread.h"

#include <pthread.h>

struct NativeThread {
  pthread_t id;
  ThreadEntry entry;
  void* argument;
};

namespace {

void* RunEntry(void* record) {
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
