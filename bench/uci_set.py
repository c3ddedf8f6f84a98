#!/usr/bin/env python3
"""Searches a set of positions to a fixed depth through the UCCI protocol,
which every version of zelka speaks, old ones included.

usage: bench/uci_set.py ENGINE POSITIONS DEPTH
  ENGINE     the zelka binary
  POSITIONS  a file of "<FEN board> <w|b> ; <label>" lines, "#" starting a
             comment (bench/positions.txt)
  DEPTH      the depth of every search

Each position gets a fresh engine process: "ucci", "position fen ...",
"go depth DEPTH", and "quit" only once the answer has come, since the engine
reads its input during a search and would stop at a "quit" waiting there.
The engines run in an empty temporary folder, where they find no opening book.
A position's time and nodes are those of the last "info time T nodes N" line,
the engine's own summary of the search (its node count is rounded, and with
the clock-seeded hash keys of a normal start it varies a little from run to
run). Prints one line a position, then "nodes N time MS nps RATE" for the
set, the form of the last line of `zelka bench`.
"""

import os
import subprocess
import sys
import tempfile
import threading


def read_positions(path):
    """The (FEN, label) pairs of the file, FEN as "<board> <side>"."""
    positions = []
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            fen, _, label = (part.strip() for part in line.partition(";"))
            if len(fen.split()) != 2 or fen.split()[1] not in ("w", "b"):
                sys.exit(f"{path}:{number}: not \"<FEN board> <w|b> ; <label>\": {line}")
            positions.append((fen, label))
    return positions


def search(engine, folder, fen, depth, prefix=(), setup=(), go=None, stop_after=None):
    """(milliseconds, nodes, depth) of one search in a fresh engine process,
    "go depth DEPTH" or the `go` line given; depth is that of its deepest
    line ("info depth N ... pv"), 0 for none. `prefix` comes before the engine's
    command (taskset), the `setup` lines after "ucci", and `stop_after`
    seconds, if given, send "stop" after that long."""
    with subprocess.Popen([*prefix, engine], cwd=folder, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                          text=True, bufsize=1) as process:
        process.stdin.write("".join(line + "\n" for line in ("ucci", *setup, f"position fen {fen}")))
        if setup:
            # A table set up before the search takes its time: the clock of
            # a timed search starts once the engine is ready.
            process.stdin.write("isready\n")
            process.stdin.flush()
            for line in process.stdout:
                if line.strip() == "readyok":
                    break
        process.stdin.write(f"{go or f'go depth {depth}'}\n")
        process.stdin.flush()
        timer = None
        if stop_after is not None:
            def stop():
                process.stdin.write("stop\n")
                process.stdin.flush()
            timer = threading.Timer(stop_after, stop)
            timer.start()
        summary = None
        deepest = 0
        for line in process.stdout:
            words = line.split()
            if words[:2] == ["info", "time"] and len(words) >= 5 and words[3] == "nodes":
                summary = (int(words[2]), int(words[4]))
            elif words[:2] == ["info", "depth"] and "pv" in words:
                deepest = max(deepest, int(words[2]))
            elif words[:1] in (["bestmove"], ["nobestmove"]):
                break
        else:
            sys.exit(f"{engine} ended without an answer for {fen}")
        if timer is not None:
            timer.join()
        process.stdin.write("quit\n")
        process.stdin.flush()
    if summary is None:
        sys.exit(f"{engine} printed no \"info time T nodes N\" line for {fen}")
    return (*summary, deepest)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.split("\n\n")[1])
    engine, path, depth = os.path.abspath(sys.argv[1]), sys.argv[2], int(sys.argv[3])
    total_ms = total_nodes = 0
    with tempfile.TemporaryDirectory() as folder:
        for index, (fen, label) in enumerate(read_positions(path), 1):
            ms, nodes, _ = search(engine, folder, fen, depth)
            print(f"position {index:2}  nodes {nodes:10}  time {ms:6} ms  {label}")
            total_ms += ms
            total_nodes += nodes
    rate = total_nodes * 1000 // total_ms if total_ms > 0 else 0
    print(f"nodes {total_nodes} time {total_ms} nps {rate}")


if __name__ == "__main__":
    main()
