#pragma once

// Threads of the engine's own, for the helpers of a search. Each system
// starts them itself: some MinGW thread models have no std::thread.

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
