// Threads on Windows: Win32 threads, as the input reader's.

#include "platform/thread.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

struct NativeThread {
  HANDLE handle;
  ThreadEntry entry;
  void* argument;
};

namespace {

DWORD WINAPI RunEntry(void* record) {
  const NativeThread& thread = *static_cast<NativeThread*>(record);
  thread.entry(thread.argument);
  return 0;
}

}  // namespace

NativeThread* StartThread(ThreadEntry entry, void* argument) {
  auto* thread = new NativeThread{nullptr, entry, argument};
  thread->handle = CreateThread(nullptr, ThreadStackBytes, RunEntry, thread, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (thread->handle != nullptr) return thread;
  delete thread;
  return nullptr;
}

void JoinThread(NativeThread* thread) {
  WaitForSingleObject(thread->handle, INFINITE);
  CloseHandle(thread->handle);
  delete thread;
}
