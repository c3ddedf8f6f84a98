#!/usr/bin/env python3
"""How much of its clock zelka leaves: self-play games in clock mode, timed
from outside.

usage: bench/clock_margin.py [--engine PATH] [--moves N] [--seed S] [--jobs J]
                             [--overhead MS] [--protocol ucci|uci]
                             [--style classic|strong]
  --engine PATH  the engine (default: build/zelka of this repository), run
                 from the repository root so that it finds its book
  --moves N      moves to time in all (default 1000), about half of each kind
  --seed S       seed of the random choices (default: drawn, and printed)
  --jobs J       games played at once, one engine process each (default 6)
  --overhead MS  the engine's option Move Overhead (default: the engine's own)
  --protocol P   ucci (default) or uci: the same games in UCI's words
  --style S      the engine's option Style (default: the engine's own, classic)

Two kinds of games, from the start position (sent as its FEN with the moves
so far):
  movestogo     every move "go time 1 movestogo 2": the budget is 1 s
  sudden death  5 s a side and no increment; the script keeps both clocks in
                milliseconds and sends the mover's as whole seconds rounded
                down, as front ends do: "go time S increment 0", and
                "go time 0 increment 0" under a second. (A bare "go time S"
                is the time for that one move, not a clock, and is not
                played here.) The budget of a move is what its clock had left.
In UCI the clocks are UCI's, in milliseconds: "go wtime 1000 btime 1000
movestogo 2", and "go wtime W btime B" with both clocks as they stand, which
UCI reads as sudden death.
A few moves of either kind are pondered: "go ponder ..." with the same clock,
then "ponderhit" after a short random delay. Every move is timed from writing
its "go" line to reading its "bestmove" line; its margin is the budget less
that time. A move with no answer within its budget and 1.5 s more is sent
"stop", counted past its budget, and its game ends (the engine is restarted
if it still does not answer). A game ends at "nobestmove", after 150 plies, or
when a clock runs out.

Prints for each kind, and for the pondered moves apart, the moves, the
smallest and the median margin in ms and the moves past their budget; exits
with status 1 when any move went past, 2 when an engine process died.
"""

import argparse
import os
import random
import statistics
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from engine_process import EngineProcess, EngineSilent  # noqa: E402

START_FEN = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1"
MAX_PLIES = 150
SUDDEN_DEATH_MS = 5000
PONDER_SHARE = 0.05          # of the moves
PONDER_DELAY_MS = (10, 200)  # before "ponderhit", and at most a quarter of the budget
TIMEOUT_SLACK = 1.5          # seconds past the budget before a move counts as hung
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


Hung = EngineSilent  # no answer in time


class Protocol:
    """The words of one protocol: its handshake, its "go" arguments and the
    answer that says no move comes."""

    def __init__(self, name):
        self.name = name
        self.uci = name == "uci"

    def handshake(self):
        return ("uci", "uciok") if self.uci else ("ucci", "ucciok")

    def movestogo_arguments(self):
        return "wtime 1000 btime 1000 movestogo 2" if self.uci else "time 1 movestogo 2"

    def sudden_death_arguments(self, clocks, side):
        if self.uci:
            return "wtime %d btime %d" % (int(clocks[0]), int(clocks[1]))
        return "time %d increment 0" % (int(clocks[side]) // 1000)

    def no_move(self, answer):
        return answer.startswith("nobestmove") or answer == "bestmove (none)"


class Engine:
    """The engine behind pipes, from the repository root (where its book is)."""

    def __init__(self, path, overhead, style, protocol):
        self.process = EngineProcess([path], folder=ROOT)
        command, answer = protocol.handshake()
        self.send(command)
        self.wait_for((answer,), 10.0)
        if overhead is not None:
            self.send("setoption name Move Overhead value %d" % overhead)
        if style is not None:
            self.send("setoption name Style value %s" % style)

    def send(self, line):
        self.process.send(line)

    def wait_for(self, prefixes, timeout):
        """(arrival time, line) of the first line that starts with one of
        `prefixes`; Hung when none comes within `timeout` seconds."""
        stamp, lines = self.process.read_until(prefixes, timeout)
        return stamp, lines[-1]

    def close(self):
        self.process.close()


class Results:
    """The margins of every kind, shared by the players."""

    KINDS = ("movestogo", "sudden death", "ponder")

    def __init__(self, moves):
        self.lock = threading.Lock()
        self.margins = {kind: [] for kind in self.KINDS}
        self.past = {kind: 0 for kind in self.KINDS}
        self.timeouts = 0
        self.past_moves = []  # (kind, go line, budget ms, took ms) of the moves past their budget
        # Moves still to play in games of each kind.
        self.left = {"movestogo": moves - moves // 2, "sudden death": moves // 2}
        self.games = 0
        self.failures = []

    def claim_game(self):
        """The kind of the next game (the one with more moves left), or None."""
        with self.lock:
            kind = max(self.left, key=self.left.get)
            if self.left[kind] <= 0:
                return None
            self.games += 1
            return kind

    def claim_move(self, kind):
        with self.lock:
            if self.left[kind] <= 0:
                return False
            self.left[kind] -= 1
            return True

    def refund(self, kind):
        with self.lock:
            self.left[kind] += 1

    def record(self, kind, go_line, budget_ms, took_ms, timed_out):
        with self.lock:
            self.margins[kind].append(budget_ms - took_ms)
            if took_ms > budget_ms:
                self.past[kind] += 1
                self.past_moves.append((kind, go_line, budget_ms, took_ms))
            self.timeouts += timed_out


class Player:
    def __init__(self, path, overhead, style, protocol, rng, results):
        self.path = path
        self.overhead = overhead
        self.style = style
        self.protocol = protocol
        self.rng = rng
        self.results = results
        self.engine = None

    def restart(self):
        if self.engine is not None:
            self.engine.process.kill()
        self.engine = Engine(self.path, self.overhead, self.style, self.protocol)

    def timed_move(self, kind, go_arguments, budget_ms, ponder):
        """Plays one "go"; returns (answer line or None, milliseconds it took)."""
        engine = self.engine
        delay = 0.0
        if ponder:
            delay = self.rng.uniform(*PONDER_DELAY_MS)
            delay = min(delay, budget_ms / 4) / 1000.0
        go_line = ("go ponder " if ponder else "go ") + go_arguments
        began = time.monotonic()
        engine.send(go_line)
        if ponder:
            time.sleep(delay)
            engine.send("ponderhit")
        timed_out = False
        try:
            stamp, answer = engine.wait_for(("bestmove", "nobestmove"),
                                            budget_ms / 1000.0 + TIMEOUT_SLACK - delay)
        except Hung:
            timed_out = True
            engine.send("stop")
            try:
                stamp, answer = engine.wait_for(("bestmove", "nobestmove"), 5.0)
            except Hung:
                self.restart()
                stamp, answer = time.monotonic(), None
        took = (stamp - began) * 1000.0
        if answer is not None and self.protocol.no_move(answer) and not timed_out:
            self.results.refund(kind)  # no move: the game is over, and nothing is timed
            return answer, took
        self.results.record("ponder" if ponder else kind, go_line, budget_ms, took, timed_out)
        return None if timed_out else answer, took

    def play(self, kind):
        # A fresh process for every game, so that no table or book state of
        # one game reaches the next.
        self.restart()
        clocks = [SUDDEN_DEATH_MS, SUDDEN_DEATH_MS]
        moves = []
        while len(moves) < MAX_PLIES and self.results.claim_move(kind):
            side = len(moves) % 2
            if kind == "movestogo":
                arguments, budget = self.protocol.movestogo_arguments(), 1000.0
            else:
                budget = clocks[side]
                arguments = self.protocol.sudden_death_arguments(clocks, side)
            self.engine.send("position fen " + START_FEN + (" moves " + " ".join(moves) if moves else ""))
            answer, took = self.timed_move(kind, arguments, budget, self.rng.random() < PONDER_SHARE)
            if answer is None or self.protocol.no_move(answer):
                return
            moves.append(answer.split()[1])
            clocks[side] -= took
            if clocks[side] <= 0:
                return

    def run(self):
        try:
            while True:
                kind = self.results.claim_game()
                if kind is None:
                    return
                self.play(kind)
        except Exception as error:  # reported after the other players end
            self.results.failures.append(repr(error))
        finally:
            if self.engine is not None:
                self.engine.close()


def report(results, seconds):
    print("%d games, %.0f s" % (results.games, seconds))
    print("%-14s %6s %12s %12s %6s" % ("kind", "moves", "worst ms", "median ms", "past"))
    for kind in Results.KINDS:
        margins = results.margins[kind]
        if not margins:
            print("%-14s %6d %12s %12s %6d" % (kind, 0, "-", "-", 0))
            continue
        print("%-14s %6d %12.1f %12.1f %6d" % (kind, len(margins), min(margins), statistics.median(margins),
                                              results.past[kind]))
    past = sum(results.past.values())
    print("moves past their budget: %d (%d of them with no answer in time)" % (past, results.timeouts))
    for kind, go_line, budget, took in results.past_moves[:10]:
        print("  %s: \"%s\" with %.1f ms on the clock took %.1f ms" % (kind, go_line, budget, took))
    return 1 if past else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--engine", default=os.path.join(ROOT, "build", "zelka"))
    parser.add_argument("--moves", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--overhead", type=int, default=None)
    parser.add_argument("--protocol", choices=("ucci", "uci"), default="ucci")
    parser.add_argument("--style", choices=("classic", "strong"), default=None)
    args = parser.parse_args()
    if not os.access(args.engine, os.X_OK):
        print("no engine at %s (build it, or name it with --engine)" % args.engine)
        return 2
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    print("seed %d, %d moves, %d jobs, engine %s, %s, Move Overhead %s, Style %s" % (
        seed, args.moves, args.jobs, args.engine, args.protocol.upper(),
        "default" if args.overhead is None else "%d ms" % args.overhead, args.style or "default"))
    results = Results(args.moves)
    began = time.monotonic()
    protocol = Protocol(args.protocol)
    players = [Player(os.path.abspath(args.engine), args.overhead, args.style, protocol,
                      random.Random(seed * 1000 + job), results) for job in range(args.jobs)]
    threads = [threading.Thread(target=player.run) for player in players]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    status = report(results, time.monotonic() - began)
    for failure in results.failures:
        print("a player failed: " + failure)
    return 2 if results.failures else status


if __name__ == "__main__":
    sys.exit(main())
