#!/usr/bin/env python3
"""Measures how zelka's search scales with its Threads option, through the
UCCI protocol, on the positions of bench/positions.txt:

  nodes per second of a fixed-time search ("go infinite", then "stop" after
  SECONDS) at each count of --rate-threads, with Hash 256;
  the time to reach a fixed depth ("go depth D") at each count of
  --depth-threads: the median over the positions, and the median of each
  position's one-thread time over its time at N threads. A position whose
  one-thread search ends before the depth (a mate found, a drawn position)
  measures no time to depth and is left out of the speed-up. With --runs R the
  depth searches are made R times, the thread counts taking turns, and each
  run's speed-up is against its own one-thread times; then the spread of the
  runs' speed-ups, and the speed-up of each position's median time over the
  runs.

usage: bench/threads.py ENGINE [--cpus LIST] [--seconds S] [--depth D]
                        [--rate-threads 1,2,4,8] [--depth-threads 1,4,8]
                        [--runs R] [--hash MB] [--style classic|strong]
  ENGINE  the zelka binary
  --cpus  the processors to run on (default: every one this process may
          use); a run with N threads is pinned to the first N of them, so
          give at least as many as the largest count, each otherwise idle
  --style the engine's option Style (default: the engine's own, classic)
  --runs  how many times each depth search is made (default 1): a time to
          depth on several threads varies from run to run

Every search gets a fresh engine process in an empty temporary folder, where
it finds no opening book. A search's time and nodes are those of the engine's
last "info time T nodes N" line, its own summary. The load average of the
machine is printed before and after, as the figures mean little without it.
"""

import argparse
import os
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import uci_set  # noqa: E402


def cpu_list(text):
    """The processors of a taskset-style list such as "7-14" or "1,3,5-6"."""
    cpus = []
    for part in text.split(","):
        first, _, last = part.partition("-")
        cpus.extend(range(int(first), int(last or first) + 1))
    return cpus


def search(engine, folder, cpus, threads, options, fen, go, stop_after):
    """(milliseconds, nodes, depth) of one search on the first `threads` processors;
    `options` are the setoption lines every search starts with."""
    return uci_set.search(engine, folder, fen, None, prefix=("taskset", "-c", ",".join(map(str, cpus))),
                          setup=(*options, f"setoption Threads {threads}"), go=go, stop_after=stop_after)


def speed_up(base_times, times, counted):
    """The median over the counted positions of each one's base time over its time."""
    return statistics.median(base / max(own, 1) for base, own, count in zip(base_times, times, counted) if count)


def load_average():
    return " ".join(f"{value:.2f}" for value in os.getloadavg())


def main():
    # The docstring's usage paragraph, without the word argparse prints itself.
    usage = next(part for part in __doc__.split("\n\n") if part.startswith("usage: "))
    parser = argparse.ArgumentParser(usage=usage.removeprefix("usage: "))
    parser.add_argument("engine")
    parser.add_argument("--cpus", default=None)
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--depth", type=int, default=10)
    parser.add_argument("--rate-threads", default="1,2,4,8")
    parser.add_argument("--depth-threads", default="1,4,8")
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--hash", type=int, default=256)
    parser.add_argument("--style", choices=("classic", "strong"), default=None)
    parser.add_argument("--positions", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                             "positions.txt"))
    args = parser.parse_args()
    engine = os.path.abspath(args.engine)
    cpus = cpu_list(args.cpus) if args.cpus else sorted(os.sched_getaffinity(0))
    rate_threads = [int(n) for n in args.rate_threads.split(",") if n]
    depth_threads = [int(n) for n in args.depth_threads.split(",") if n]
    if args.runs < 1:
        sys.exit("--runs must be at least 1")
    if max(rate_threads + depth_threads) > len(cpus):
        sys.exit(f"{len(cpus)} processors given, fewer than the largest thread count")
    options = [f"setoption Hash {args.hash}"] + ([f"setoption Style {args.style}"] if args.style else [])
    positions = uci_set.read_positions(args.positions)
    if not positions:
        sys.exit(f"{args.positions}: no positions")
    print(f"load average before: {load_average()}; processors {args.cpus or 'all'}; "
          f"{len(positions)} positions; Hash {args.hash}; Style {args.style or 'default'}")

    with tempfile.TemporaryDirectory() as folder:
        rates = {}
        for threads in rate_threads:
            total_ms = total_nodes = 0
            for fen, _ in positions:
                ms, nodes, _ = search(engine, folder, cpus[:threads], threads, options, fen, "go infinite",
                                   args.seconds)
                total_ms += ms
                total_nodes += nodes
            rates[threads] = total_nodes * 1000 / total_ms if total_ms else 0
            print(f"threads {threads:3}  nodes {total_nodes:12}  time {total_ms:8} ms  "
                  f"nps {rates[threads]:12.0f}  speed-up {rates[threads] / rates[rate_threads[0]]:.2f}",
                  flush=True)

        # times[threads][run][position]; counted[position]: whether every one-thread
        # search of the position reached the depth.
        times = {threads: [] for threads in depth_threads}
        counted = [True] * len(positions)
        for run in range(1, args.runs + 1):
            for threads in depth_threads:
                results = [search(engine, folder, cpus[:threads], threads, options, fen, f"go depth {args.depth}",
                                  None) for fen, _ in positions]
                run_times = [ms for ms, _, _ in results]
                times[threads].append(run_times)
                if threads == depth_threads[0]:
                    counted = [count and depth >= args.depth for count, (_, _, depth) in zip(counted, results)]
                line = f"depth {args.depth} threads {threads:3}"
                if args.runs > 1:
                    line += f"  run {run}"
                line += f"  median {statistics.median(run_times):8.0f} ms"
                if threads != depth_threads[0]:
                    line += (f"  median speed-up {speed_up(times[depth_threads[0]][-1], run_times, counted):.2f}"
                             f" ({sum(counted)} positions reach the depth)")
                print(line, flush=True)
        if args.runs > 1:
            medians = {threads: [statistics.median(runs) for runs in zip(*times[threads])]
                       for threads in depth_threads}
            for threads in depth_threads[1:]:
                runs = sorted(speed_up(base, own, counted)
                              for base, own in zip(times[depth_threads[0]], times[threads]))
                print(f"depth {args.depth} threads {threads:3}  {args.runs} runs: speed-up "
                      f"min {runs[0]:.2f} median {statistics.median(runs):.2f} max {runs[-1]:.2f}; of each "
                      f"position's median time {speed_up(medians[depth_threads[0]], medians[threads], counted):.2f}",
                      flush=True)
    print(f"load average after: {load_average()}")


if __name__ == "__main__":
    main()
