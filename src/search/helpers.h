#pragma once

// Lazy SMP: the helper workers. With Threads N, N - 1 helpers search the
// main worker's root at the same time, each on a thread of its own, and
// share nothing with it but the transposition table: what they store leads
// the main worker through its tree faster. Each skips depths in a pattern
// of its own, so that they do not all search the same tree. A helper's
// worker has no search manager: it never reads input, looks at the clock or
// reports; the answer is the main worker's.
//
// The threads start once, when the thread count is set, and are parked on
// a monitor between searches: each search wakes them, and the main thread
// waits on the same monitor until every one is parked again.

#include <atomic>
#include <cstdint>
#include <vector>

struct Engine;
struct NativeMonitor;
struct NativeThread;
struct Worker;

struct HelperThread;

// The helpers' threads and what they are woken by. Started, woken and
// stopped by the main thread alone.
struct HelperThreads {
  std::vector<HelperThread*> threads;  // the main thread's: one per helper worker
  NativeMonitor* monitor = nullptr;    // created with the first thread
  // Under the monitor's lock: the searches begun (a parked thread wakes when
  // it changes), the helpers still searching the current one, and whether
  // the threads must end.
  unsigned searchesBegun = 0;
  int stillSearching = 0;
  bool quit = false;
  // Read by the helpers in their trees: set when they must leave them.
  std::atomic<bool> stop{false};
  // Every worker's nodes up to its last periodic check (Worker::sharedNodes),
  // the main worker's too; set back to 0 by every search.
  std::atomic<std::uint64_t> nodes{0};
};

// The Threads option: the limits and the count the engine starts with.
constexpr int DefaultThreads = 1;
constexpr int MinThreads = 1;
constexpr int MaxThreads = 256;

// The one place the thread count changes, only while no search runs: gives
// the engine one worker for each of `count` threads and parks a thread for
// every helper. The main worker is kept as it is. A thread that cannot be
// started is reported in one notice, and the engine keeps the helpers that
// could.
void SetThreadCount(Engine& engine, int count);
// Hands every helper the game position, the main worker's root moves and
// the limits, and wakes its thread, which prepares its own tables.
void StartHelpers(Engine& engine);
// Tells the helpers to stop and waits until each is parked again; their
// node counts are then complete. Returns at once when none was woken.
void StopHelpers(Engine& engine);
// A helper's periodic check: publishes its node count and leaves the tree
// once the helpers must stop or the whole search has reached the node limit
// (the main worker then decides the stop at its own next check).
void HelperCheck(Worker& worker);
// The deepest iteration a helper has completed in this search, 0 for none:
// in the strong style, a depth limit that a helper reached ends the search.
int DeepestHelperDepth(const Engine& engine);
// Once the helpers are parked, in the strong style with a single line: the
// answer becomes the deepest completed result of any thread, a helper's
// when its iteration went deeper than the main worker's (or as deep, with a
// higher score), and its line is reported.
void AdoptDeepestResult(Engine& engine);
// Whether helper `index` leaves out the iteration of this depth.
bool HelperSkipsDepth(int index, int depth);
