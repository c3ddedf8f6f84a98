#!/usr/bin/env python3
"""Makes the balanced openings that bench/match.py plays from.

usage: bench/make_openings.py [--count N] [--seed S] [--depth D] [--margin CP]
                              [--jobs J] [--cpus LIST] [--referee PATH] > FILE
  --count   positions to write (default 1000)
  --seed    the seed of the random choices (default 1); the same seed gives
            the same file, byte for byte
  --depth   Fairy-Stockfish's search depth for each position's score (12)
  --margin  the largest score, either way, that counts as balanced (60 cp)
  --jobs    Fairy-Stockfish processes at once (default 4), pinned to --cpus

Candidate number i is drawn with its own generator, seeded by S and i: a
line of openings.txt, a length of 6 to 10 plies, the first 2 to 6 plies of
the line (no more than it has), then random legal plies up to that length.
Each is searched by Fairy-Stockfish, one thread, from an empty table; those
within the margin are kept in the order of i, each distinct position (board
and side to move) once, until N are found. A line of the file is the FEN,
then after " ; " the score for the side to move and the plies that made it.
"""

import argparse
import os
import random
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from referee import DEFAULT_PATH, START_FEN, Referee  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
BATCH = 64  # candidates handed out at a time


def book_lines(path):
    """The move lists of a game file such as openings.txt."""
    lines = []
    with open(path, encoding="utf-8") as text:
        for line in text:
            words = [w for w in line.split("#", 1)[0].split() if not w.startswith("*") and "-" not in w]
            if words:
                lines.append(words)
    return lines


def candidate(referee, lines, seed, index):
    """The plies of candidate `index`, or None where a book move is illegal."""
    rng = random.Random(f"{seed}:{index}")
    line = rng.choice(lines)
    length = rng.randint(6, 10)
    moves = line[:rng.randint(2, min(6, len(line)))]
    for ply, move in enumerate(moves):
        if move not in referee.look(START_FEN, moves[:ply]).legal:
            return None
    while len(moves) < length:
        legal = sorted(referee.look(START_FEN, moves).legal)
        if not legal:
            return None
        moves.append(rng.choice(legal))
    return moves


def main():
    parser = argparse.ArgumentParser(usage=__doc__.split("\n\n")[1])
    parser.add_argument("--count", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--depth", type=int, default=12)
    parser.add_argument("--margin", type=int, default=60)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--cpus", default=None)
    parser.add_argument("--referee", default=DEFAULT_PATH)
    args = parser.parse_args()
    lines = book_lines(os.path.join(ROOT, "openings.txt"))
    found = {}  # candidate index -> (key, line of the file), or None when rejected
    lock = threading.Lock()
    next_index = [0]
    failures = []  # a referee that failed leaves a gap no other worker fills

    def accepted():
        """The file's lines so far: the candidates kept, in their order, up to the
        first one not yet searched."""
        keys, out = set(), []
        index = 0
        while index in found and len(out) < args.count:
            entry = found[index]
            if entry and entry[0] not in keys:
                keys.add(entry[0])
                out.append(entry[1])
            index += 1
        return out

    def work():
        referee = None
        try:
            referee = Referee(args.referee, args.cpus)
            while True:
                with lock:
                    if failures or len(accepted()) >= args.count:
                        return
                    first = next_index[0]
                    next_index[0] += BATCH
                for index in range(first, first + BATCH):
                    moves = candidate(referee, lines, args.seed, index)
                    entry = None
                    if moves:
                        look = referee.look(START_FEN, moves)
                        score = referee.score(START_FEN, moves, args.depth) if look.legal else None
                        if score is not None and abs(score) <= args.margin:
                            entry = (look.key, f"{look.fen} ; {score} ; {' '.join(moves)}")
                    with lock:
                        found[index] = entry
        except Exception as error:
            failures.append(f"{type(error).__name__}: {error}")
        finally:
            if referee:
                referee.close()

    workers = [threading.Thread(target=work) for _ in range(args.jobs)]
    for worker in workers:
        worker.start()
    for worker in workers:
        worker.join()
    if failures:
        sys.exit(f"the referee failed: {failures[0]}")
    out = accepted()
    print(f"# {len(out)} positions within {args.margin} cp at depth {args.depth}; made by"
          f" bench/make_openings.py --count {args.count} --seed {args.seed} --depth {args.depth}"
          f" --margin {args.margin}")
    for line in out:
        print(line)


if __name__ == "__main__":
    main()
