#pragma once

// Threads of the engine's own, for the helpers of a search, and the monitor
// they are parked on between searches. Each system starts them itself: some
// MinGW thread models have no std::thread.

#include <cstddef>

// Every thread gets this much stack (reserved, not committed, where the
// system makes that difference): the search recurses to its ply limit.
constexpr std::size_t ThreadStackBytes = std::size_t{8} << 20;

// A started thread until it is joined; the record is the system's.
struct NativeThread;

using ThreadEntry = void (*)(void* argument);

// Runs entry(argument) on a new thread; nullptr when the system starts none.
NativeThread* StartThread(ThreadEntry entry, void* argument);
// Waits until the thread has returned from its entry, and forgets it.
void JoinThread(NativeThread* thread);
// The processors the system runs this process on; at least 1.
int ProcessorCount();

// A lock with one condition to wait on: what a parked thread sleeps on until
// another wakes it. The record is the system's.
struct NativeMonitor;

// nullptr when the system gives none.
NativeMonitor* CreateMonitor();
void DestroyMonitor(NativeMonitor* monitor);
void LockMonitor(NativeMonitor* monitor);
void UnlockMonitor(NativeMonitor* monitor);
// Called with the lock held: gives it up while waiting for a notification
// (or, rarely, none: the caller tests its condition again), then takes it back.
void WaitMonitor(NativeMonitor* monitor);
// Wakes every thread that waits on the monitor.
void NotifyMonitor(NativeMonitor* monitor);
