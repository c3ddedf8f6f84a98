// Threads on Windows: Win32 threads, as the input reader's.

#include "platform/thread.h"

// Condition variables came with Windows Vista.
#if !defined(_WIN32_WINNT) || _WIN32_WINNT < 0x0600
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0600
#endif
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
  // RunEntry may start before this assignment is done, so it reads just the entry and argument,
  // both set earlier. The flag makes ThreadStackBytes the reserved stack size; without it, that
  // would be the size committed at the start.
  thread->handle = CreateThread(nullptr, ThreadStackBytes, RunEntry, thread, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (thread->handle != nullptr) return thread;
  delete thread;
  return nullptr;
}

// Waiting comes first because RunEntry works from the record deleted here. The pointer is dead
// afterwards, so a thread is joined once.
void JoinThread(NativeThread* thread) {
  WaitForSingleObject(thread->handle, INFINITE);
  CloseHandle(thread->handle);
  delete thread;
}

struct NativeMonitor {
  SRWLOCK lock;
  CONDITION_VARIABLE condition;
};

NativeMonitor* CreateMonitor() {
  auto* monitor = new NativeMonitor;
  InitializeSRWLock(&monitor->lock);
  InitializeConditionVariable(&monitor->condition);
  return monitor;
}

// Neither Win32 object needs a teardown call, but no thread may still hold the lock or wait on the
// condition.
void DestroyMonitor(NativeMonitor* monitor) { delete monitor; }

void LockMonitor(NativeMonitor* monitor) { AcquireSRWLockExclusive(&monitor->lock); }

void UnlockMonitor(NativeMonitor* monitor) { ReleaseSRWLockExclusive(&monitor->lock); }

// The caller must hold the lock: it is released during the sleep and held again on return.
// Wake-ups can be spurious, so the caller tests its condition again.
void WaitMonitor(NativeMonitor* monitor) { SleepConditionVariableSRW(&monitor->condition, &monitor->lock, INFINITE, 0); }

void NotifyMonitor(NativeMonitor* monitor) { WakeAllConditionVariable(&monitor->condition); }

int ProcessorCount() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwNumberOfProcessors > 0 ? static_cast<int>(info.dwNumberOfProcessors) : 1;
}
