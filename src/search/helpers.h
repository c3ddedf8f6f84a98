#pragma once

// Lazy SMP: the helper workers. With Threads N, N - 1 helpers search the
// main worker's root at the same time, each on a thread of its own, and
// share nothing with it but the transposition table: what they store leads
// the main worker through its tree faster. Each skips depths in a pattern
// of its own, so that they do not all search the same tree. Helpers never
// read input, look at the clock or report; the answer is the main worker's.

#include <atomic>
#include <vector>

struct Engine;
struct NativeThread;
struct Worker;

// The threads of a running search's helpers (started and joined by the main
// thread alone) and the flag that tells them to stop.
struct HelperThreads {
  std::vector<NativeThread*> running;
  std::atomic<bool> stop{false};
};

// The Threads option: the limits and the count the engine starts with.
constexpr int DefaultThreads = 1;
constexpr int MinThreads = 1;
constexpr int MaxThreads = 256;

// Gives the engine one worker for each of `count` threads; only while no
// search runs. The main worker is kept as it is.
void SetThreadCount(Engine& engine, int count);
// Hands every helper the main worker's prepared root and starts its
// thread. A helper whose thread cannot be started sits the search out.
void StartHelpers(Engine& engine);
// Tells the helpers to stop and waits until each has; their node counts
// are then complete. Does nothing when none runs.
void StopHelpers(Engine& engine);
// A helper's periodic check: publishes its node count and leaves the tree
// once the helpers must stop.
void HelperCheck(Worker& worker);
// Whether helper `index` leaves out the iteration of this depth.
bool HelperSkipsDepth(int index, int depth);
