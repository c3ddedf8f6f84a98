#!/usr/bin/env python3
"""A match between two engines at a fixed time per move, every move checked
by a referee engine, with the score and its 95% interval in Elo.

usage: bench/match.py FIRST SECOND [--games N] [--move-time S] [--cpus LIST]
                      [--concurrency C] [--referee PATH] [--plies P] [--pgn FILE]
  FIRST, SECOND  an engine each: "zelka:PATH[:OPTION=VALUE,...]" speaks UCCI,
                 "uci:PATH[:OPTION=VALUE,...]" speaks UCI with the variant
                 xiangqi (Fairy-Stockfish), for example
                 zelka:build/zelka:Threads=4 or uci:/usr/games/fairy-stockfish:Threads=4
  --games        games in all (default 100), played in pairs: each opening
                 once with each engine as red
  --move-time    seconds per move (default 0.3): "go infinite", then "stop"
                 after that long, for either protocol
  --cpus         processors to run on (default: every one this process may
                 use), shared out among the games that run at once
  --concurrency  games at once (default 1); each game's two engines are
                 pinned to its share of the processors
  --referee      a UCI engine that knows xiangqi and lists the legal moves
                 ("go perft 1"), default /usr/games/fairy-stockfish
  --plies        plies of each opening, taken from the lines of openings.txt
                 (default 6)

A game ends when the side to move has no legal move (it loses; a move the
referee does not list loses too), on a position seen for the third time with
the same side to move (a draw: the perpetual-check rule is not judged), after
120 plies without a capture (a draw), or at 300 plies (a draw). Engines run
in an empty temporary folder, so zelka plays without its book.
"""

import argparse
import math
import os
import queue
import re
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from threads import cpu_list  # noqa: E402

START_FEN = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1"
MOVE = re.compile(r"[a-i](10|[1-9])[a-i](10|[1-9])")
QUIET_PLY_DRAW = 120
PLY_LIMIT = 300
ANSWER_GRACE = 10.0  # seconds an engine may take beyond its move time


def squares(move):
    """The (file, rank) pairs of a move such as "h2e2" or "h3e3", "a10a9"."""
    cut = 1 + next(i for i, c in enumerate(move[1:]) if c.isalpha())
    return (move[0], int(move[1:cut])), (move[cut], int(move[cut + 1:]))


def to_uci(move):
    """UCCI counts ranks from 0, UCI's xiangqi from 1."""
    return "".join(f"{file}{rank + 1}" for file, rank in squares(move))


def from_uci(move):
    return "".join(f"{file}{rank - 1}" for file, rank in squares(move))


class Process:
    """An engine behind pipes; a thread hands its output lines to a queue."""

    def __init__(self, command, cpus, folder):
        self.process = subprocess.Popen(["taskset", "-c", ",".join(map(str, cpus))] + command, cwd=folder,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.rstrip("\n"))
        self.lines.put(None)

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def read_until(self, prefix, timeout):
        deadline = time.monotonic() + timeout
        while True:
            try:
                line = self.lines.get(timeout=max(deadline - time.monotonic(), 0.01))
            except queue.Empty:
                raise RuntimeError(f"no {prefix!r} within {timeout:.0f} s")
            if line is None:
                raise RuntimeError(f"the engine ended before {prefix!r}")
            if line.startswith(prefix):
                return line

    def close(self):
        try:
            self.send("quit")
            self.process.wait(timeout=5)
        except (OSError, subprocess.TimeoutExpired):
            self.process.kill()


class Engine:
    def __init__(self, player, cpus, folder):
        kind, _, rest = player.partition(":")
        path, _, options = rest.partition(":")
        self.ucci = kind == "zelka"
        self.process = Process([os.path.abspath(path) if os.sep in path else path], cpus, folder)
        if self.ucci:
            self.process.send("ucci")
            self.process.read_until("ucciok", 10)
        else:
            self.process.send("uci")
            self.process.read_until("uciok", 10)
            self.process.send("setoption name UCI_Variant value xiangqi")
        for option in filter(None, options.split(",")):
            name, _, value = option.partition("=")
            self.process.send(f"setoption name {name} value {value}")
        self.sync()

    def sync(self):
        self.process.send("isready")
        self.process.read_until("readyok", 30)

    def new_game(self):
        self.process.send("setoption newgame" if self.ucci else "ucinewgame")
        self.sync()

    def move(self, moves, seconds):
        """The engine's move in UCCI's notation, or None."""
        if self.ucci:
            position = f"position fen {START_FEN}" + (" moves " + " ".join(moves) if moves else "")
        else:
            position = "position startpos" + (" moves " + " ".join(map(to_uci, moves)) if moves else "")
        self.process.send(position)
        self.process.send("go infinite")
        time.sleep(seconds)
        self.process.send("stop")
        words = self.process.read_until(("bestmove", "nobestmove"), ANSWER_GRACE).split()
        if words[0] != "bestmove" or len(words) < 2 or words[1] == "(none)":
            return None
        return words[1] if self.ucci else from_uci(words[1])


class Referee:
    """Fairy-Stockfish as the judge of legality and of the position."""

    def __init__(self, path, cpus, folder):
        self.process = Process([path], cpus, folder)
        self.process.send("uci")
        self.process.read_until("uciok", 10)
        self.process.send("setoption name UCI_Variant value xiangqi")

    def look(self, moves):
        """(legal moves in UCCI's notation, FEN board and side) after `moves`."""
        self.process.send("position startpos" + (" moves " + " ".join(map(to_uci, moves)) if moves else ""))
        self.process.send("go perft 1")
        legal = set()
        while True:
            line = self.process.read_until(("Nodes searched", ""), 30)
            if line.startswith("Nodes searched"):
                break
            move, colon, _ = line.partition(":")
            if colon and MOVE.fullmatch(move):
                legal.add(from_uci(move))
        self.process.send("d")
        fen = self.process.read_until("Fen:", 30).split()[1:3]
        return legal, " ".join(fen)


def play(first, second, referee, opening, first_is_red, move_time):
    """First's score (1, 0.5, 0), the reason and the moves of one game."""
    red, black = (first, second) if first_is_red else (second, first)
    moves = list(opening)
    seen = {}
    quiet = 0
    pieces = None
    while True:
        legal, fen = referee.look(moves)
        mover_is_red = len(moves) % 2 == 0
        count = sum(c.isalpha() for c in fen.split()[0])
        quiet = quiet + 1 if pieces == count else 0
        pieces = count
        seen[fen] = seen.get(fen, 0) + 1
        red_score = None
        if not legal:
            red_score, reason = (0.0 if mover_is_red else 1.0), "no legal move"
        elif seen[fen] >= 3:
            red_score, reason = 0.5, "threefold repetition"
        elif quiet >= QUIET_PLY_DRAW:
            red_score, reason = 0.5, f"{QUIET_PLY_DRAW} plies without a capture"
        elif len(moves) >= PLY_LIMIT:
            red_score, reason = 0.5, f"{PLY_LIMIT} plies"
        if red_score is None:
            engine = red if mover_is_red else black
            move = engine.move(moves, move_time)
            if move not in legal:
                red_score, reason = (0.0 if mover_is_red else 1.0), f"illegal move {move} after {' '.join(moves)}"
            else:
                moves.append(move)
                continue
        return (red_score if first_is_red else 1.0 - red_score), reason, moves


def openings(path, plies):
    lines = []
    with open(path, encoding="utf-8") as text:
        for line in text:
            words = [w for w in line.split("#", 1)[0].split() if not w.startswith("*")]
            if len(words) >= plies and words[:plies] not in lines:
                lines.append(words[:plies])
    return lines


def elo(score):
    score = min(max(score, 1e-6), 1 - 1e-6)
    return -400 * math.log10(1 / score - 1)


def main():
    parser = argparse.ArgumentParser(usage=__doc__.split("\n\n")[1])
    parser.add_argument("first")
    parser.add_argument("second")
    parser.add_argument("--games", type=int, default=100)
    parser.add_argument("--move-time", type=float, default=0.3)
    parser.add_argument("--cpus", default=None)
    parser.add_argument("--concurrency", type=int, default=1)
    parser.add_argument("--referee", default="/usr/games/fairy-stockfish")
    parser.add_argument("--plies", type=int, default=6)
    parser.add_argument("--pgn", default=None, help="write the games' moves here, one a line")
    args = parser.parse_args()
    cpus = cpu_list(args.cpus) if args.cpus else sorted(os.sched_getaffinity(0))
    share = len(cpus) // args.concurrency
    if share < 1:
        sys.exit("fewer processors than games at once")
    lines = openings(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "openings.txt"), args.plies)
    jobs = queue.Queue()
    for game in range(args.games):
        jobs.put((game, lines[(game // 2) % len(lines)], game % 2 == 0))
    results = []
    lock = threading.Lock()
    print(f"{args.first} against {args.second}: {args.games} games, {args.move_time} s a move, "
          f"{args.concurrency} at once on {share} processors each; load average "
          + " ".join(f"{v:.2f}" for v in os.getloadavg()), flush=True)

    def worker(index):
        own = cpus[index * share:(index + 1) * share]
        with tempfile.TemporaryDirectory() as folder:
            first, second = Engine(args.first, own, folder), Engine(args.second, own, folder)
            referee = Referee(args.referee, own, folder)
            while True:
                try:
                    game, opening, first_is_red = jobs.get_nowait()
                except queue.Empty:
                    break
                first.new_game()
                second.new_game()
                score, reason, moves = play(first, second, referee, opening, first_is_red, args.move_time)
                with lock:
                    results.append((game, score, reason, moves, first_is_red))
                    done = len(results)
                    total = sum(r[1] for r in results)
                    print(f"game {game + 1:4} ({'red' if first_is_red else 'black'}): {score} by {reason}, "
                          f"{len(moves)} plies; {done} done, first scores {total}/{done}", flush=True)
            for process in (first.process, second.process, referee.process):
                process.close()

    threads = [threading.Thread(target=worker, args=(i,)) for i in range(args.concurrency)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()

    scores = [r[1] for r in results]
    n = len(scores)
    wins, draws, losses = scores.count(1.0), scores.count(0.5), scores.count(0.0)
    mean = sum(scores) / n
    deviation = math.sqrt(sum((s - mean) ** 2 for s in scores) / n) / math.sqrt(n)
    low, high = mean - 1.96 * deviation, mean + 1.96 * deviation
    illegal = sum(1 for r in results if r[2].startswith("illegal"))
    print(f"{n} games: +{wins} ={draws} -{losses} for the first, score {mean:.3f}, "
          f"Elo {elo(mean):+.0f} (95%: {elo(low):+.0f} to {elo(high):+.0f}); {illegal} illegal moves; "
          "load average " + " ".join(f"{v:.2f}" for v in os.getloadavg()))
    if args.pgn:
        with open(args.pgn, "w", encoding="utf-8") as out:
            for game, score, reason, moves, first_is_red in sorted(results):
                out.write(f"{game + 1} first {'red' if first_is_red else 'black'} {score} {reason}: {' '.join(moves)}\n")


if __name__ == "__main__":
    main()
