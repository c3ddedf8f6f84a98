#!/usr/bin/env python3
"""Stress test of the zelka binary: what front ends really send, at random.

Plays random legal games from the start and from random legal positions and,
between their moves, runs searches started by "go" with depth, time, clock
and ponder arguments, with "stop", "ponderhit", "isready" and "position" sent
at random moments, very long move lists, and "quit" or the end of input
during a search, with one search thread or more (--threads), in either style
of play (--style). Checks:

- every search ends with exactly one "bestmove" or "nobestmove", and the move
  is legal in the position the search started from;
- "stop" is answered within the bound (--stop-bound, milliseconds);
- every "isready" is answered with one "readyok";
- the process never dies, and "quit" ends it with status 0 at once, as
  the end of input does once the search it stops has answered.

The legal moves come from the binary's own tool: `zelka perft 1 BOARD SIDE`.

    stress.py ZELKA [--searches N] [--seed S] [--stop-bound MS] [--threads N] [--style S]
"""

import argparse
import queue
import random
import subprocess
import sys
import threading
import time

START_FEN = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1"
# Red to move and without a move (the Rooks cover every square of the King).
NO_MOVE_FEN = "3k5/9/9/9/9/9/9/9/3r1r3/4K4 w - - 0 1"
# Seconds any single answer may take before the engine counts as hung.
ANSWER_TIMEOUT = 60.0
# Plies the "position" command takes; one more makes the line refused.
MAX_GAME_PLIES = 4000


class Failure(Exception):
    pass


class Engine:
    """The binary behind pipes; a thread hands its output lines to a queue."""

    def __init__(self, binary):
        self.binary = binary
        self.process = subprocess.Popen([binary], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        bufsize=0)
        self.lines = queue.Queue()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.history = []  # the last lines, shown with a failure

    def _read(self):
        for raw in self.process.stdout:
            self.lines.put(raw.decode("latin-1").rstrip("\n"))
        self.lines.put(None)

    def send(self, line):
        self.history.append("> " + line[:200])
        try:
            self.process.stdin.write((line + "\n").encode())
        except BrokenPipeError:
            raise Failure("the engine died (status %s)" % self.process.wait())

    def read(self, timeout=ANSWER_TIMEOUT):
        try:
            line = self.lines.get(timeout=timeout)
        except queue.Empty:
            raise Failure("no output within %.0f s" % timeout)
        if line is None:
            raise Failure("the engine died (status %s)" % self.process.wait())
        self.history.append("< " + line[:200])
        del self.history[:-40]
        return line

    def read_until(self, prefixes, timeout=ANSWER_TIMEOUT):
        """The lines through the first that starts with one of `prefixes`."""
        lines = []
        while True:
            line = self.read(timeout)
            lines.append(line)
            if line.startswith(prefixes):
                return lines

    def read_or_end(self, timeout=ANSWER_TIMEOUT):
        """The next line, or None once the engine has closed its output."""
        try:
            line = self.lines.get(timeout=timeout)
        except queue.Empty:
            raise Failure("no output within %.0f s" % timeout)
        if line is not None:
            self.history.append("< " + line[:200])
        return line

    def sync(self):
        """Sends "isready" and returns the lines before its "readyok"."""
        self.send("isready")
        return self.read_until(("readyok",))[:-1]

    def fen(self):
        """The answer to a "getcurfen" just sent: the last line before "readyok"."""
        lines = self.sync()
        if not lines or lines[-1].count("/") != 9:
            raise Failure("getcurfen answered %r" % lines)
        return lines[-1]

    def wait_exit(self, timeout):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise Failure("the engine did not end within %.0f s of quit" % timeout)


class Stress:
    def __init__(self, binary, rng, stop_bound_ms, threads, style):
        self.binary = binary
        self.threads = threads
        self.style = style
        self.rng = rng
        self.stop_bound = stop_bound_ms / 1000.0
        self.legal_cache = {}
        self.engine = None
        self.searches = 0
        self.answers = {"bestmove": 0, "nobestmove": 0}
        self.stop_latencies = []
        self.readyoks = 0
        self.quits = 0
        self.input_ends = 0
        self.refused_lines = 0
        self.nobestmove_with_moves = 0
        self.start_engine()

    def start_engine(self):
        self.engine = Engine(self.binary)
        self.engine.send("ucci")
        self.engine.read_until(("ucciok",))
        self.engine.send("setoption Threads %d" % self.threads)
        self.engine.send("setoption Style %s" % self.style)
        self.engine.sync()

    def legal_moves(self, fen):
        board, side = fen.split()[:2]
        key = board + " " + side
        if key not in self.legal_cache:
            output = subprocess.run([self.binary, "perft", "1", board, side], capture_output=True,
                                    text=True, check=True).stdout
            self.legal_cache[key] = {line.split()[0] for line in output.splitlines()
                                     if not line.startswith("nodes")}
        return self.legal_cache[key]

    # --- positions -------------------------------------------------------

    def random_game(self, start_fen, plies):
        """A random legal move list of up to `plies` plies from `start_fen`."""
        moves = []
        self.engine.send("position fen " + start_fen)
        fen = self.current_fen()
        for _ in range(plies):
            legal = sorted(self.legal_moves(fen))
            if not legal:
                break
            moves.append(self.rng.choice(legal))
            self.engine.send("position fen %s moves %s" % (start_fen, " ".join(moves)))
            fen = self.current_fen()
        return moves

    def current_fen(self):
        self.engine.send("getcurfen")
        return self.engine.fen()

    def set_position(self):
        """Sends a "position" command of one of several kinds; returns its FEN."""
        kind = self.rng.random()
        if kind < 0.35:
            moves = self.random_game(START_FEN, self.rng.randint(0, 30))
            self.engine.send("position fen %s moves %s" % (START_FEN, " ".join(moves)))
        elif kind < 0.6:
            # A random legal position: the end of a random game, as a FEN.
            self.random_game(START_FEN, self.rng.randint(10, 40))
            fen = self.current_fen()
            moves = self.random_game(fen, self.rng.randint(0, 6))
            self.engine.send("position fen %s moves %s" % (fen, " ".join(moves)))
        elif kind < 0.75:
            self.engine.send(self.rng.choice(["position startpos", "position midgamepos",
                                              "position endgamepos", "position checkmatepos"]))
        elif kind < 0.9:
            # A very long move list: Knights shuffling, up to the longest game
            # the command takes, or one ply beyond it.
            cycles = self.rng.choice([50, 500, MAX_GAME_PLIES // 4])
            moves = ["h0g2", "h9g7", "g2h0", "g7h9"] * cycles
            if self.rng.random() < 0.3:
                moves.append("b0c2")
            self.engine.send("position fen %s moves %s" % (START_FEN, " ".join(moves)))
            if len(moves) > MAX_GAME_PLIES:
                self.refused_lines += 1
        elif kind < 0.95:
            # Red has no move: the answer is "nobestmove".
            self.engine.send("position fen " + NO_MOVE_FEN)
        else:
            self.engine.send("position fen " + START_FEN)
        return self.current_fen()

    # --- searches --------------------------------------------------------

    def go_line(self):
        """A "go" line as front ends send it, whether it waits for "stop", and
        whether the end of input ends it soon (it stops a search that waits,
        and lets one with a limit finish)."""
        kind = self.rng.random()
        if kind < 0.3:
            return "go depth %d" % self.rng.randint(1, 5), False, True
        if kind < 0.45:
            return "go time %d movestogo %d" % (self.rng.randint(1, 20), self.rng.randint(10, 40)), False, True
        if kind < 0.55:
            return "go time %d increment %d" % (self.rng.randint(1, 10), self.rng.randint(0, 1)), False, True
        if kind < 0.7:
            return "go ponder time %d movestogo %d" % (self.rng.randint(1, 60), self.rng.randint(5, 30)), True, True
        if kind < 0.85:
            return self.rng.choice(["go infinite", "go"]), True, True
        return "go time 3000 movestogo 1", True, False  # far too long to end by itself

    def check_answer(self, line, fen):
        word, *rest = line.split()
        self.answers[word] += 1
        legal = self.legal_moves(fen)
        if word == "bestmove" and (not rest or rest[0] not in legal):
            raise Failure("illegal %r in %s" % (line, fen))
        if word == "nobestmove" and legal:
            # Only where every move would complete a perpetual check: counted, not an error.
            self.nobestmove_with_moves += 1

    def search(self):
        fen = self.current_fen()
        line, waits, ends_at_end_of_input = self.go_line()
        self.engine.send(line)
        self.searches += 1
        isready_sent = 0
        answer = None
        stop_sent = None
        # While it runs: a few of the lines front ends send during a search.
        for _ in range(self.rng.randint(0, 3)):
            time.sleep(self.rng.uniform(0, 0.15))
            event = self.rng.random()
            if event < 0.4:
                self.engine.send("isready")
                isready_sent += 1
            elif event < 0.6:
                self.engine.send(self.rng.choice(["position startpos", "position fen " + START_FEN,
                                                  "position midgamepos"]))
            elif event < 0.8:
                self.engine.send("ponderhit")
            else:
                self.engine.send("status")
        if waits or self.rng.random() < 0.3:
            time.sleep(self.rng.uniform(0, 0.3))
            if self.rng.random() < 0.05:
                return self.quit_during_search()
            if ends_at_end_of_input and self.rng.random() < 0.05:
                return self.end_input_during_search(fen, isready_sent)
            self.engine.send("stop")
            stop_sent = time.monotonic()
        while answer is None:
            out = self.engine.read()
            if out == "readyok":
                isready_sent -= 1
                self.readyoks += 1
            elif out.startswith(("bestmove", "nobestmove")):
                answer = out
        if stop_sent is not None:
            latency = time.monotonic() - stop_sent
            self.stop_latencies.append(latency)
            if latency > self.stop_bound:
                raise Failure("stop answered after %.0f ms" % (latency * 1000))
        self.check_answer(answer, fen)
        # Nothing but the outstanding "readyok"s, and the one for this last
        # "isready", may follow: no second answer.
        self.engine.send("isready")
        isready_sent += 1
        while isready_sent > 0:
            out = self.engine.read()
            if out.startswith(("bestmove", "nobestmove")):
                raise Failure("a second answer %r" % out)
            if out == "readyok":
                isready_sent -= 1
                self.readyoks += 1

    def quit_during_search(self):
        self.engine.send("quit")
        status = self.engine.wait_exit(5.0)
        if status != 0:
            raise Failure("quit during a search ended with status %d" % status)
        self.quits += 1
        self.start_engine()

    def end_input_during_search(self, fen, isready_sent):
        """Closes the engine's input: the search answers once and the engine
        exits with status 0."""
        self.engine.process.stdin.close()
        answers = []
        while True:
            out = self.engine.read_or_end()
            if out is None:
                break
            if out == "readyok":
                isready_sent -= 1
                self.readyoks += 1
            elif out.startswith(("bestmove", "nobestmove")):
                answers.append(out)
        if len(answers) != 1 or isready_sent != 0:
            raise Failure("at the end of input: answers %r, %d readyok missing" % (answers, isready_sent))
        self.check_answer(answers[0], fen)
        status = self.engine.wait_exit(5.0)
        if status != 0:
            raise Failure("the end of input ended the engine with status %d" % status)
        self.input_ends += 1
        self.start_engine()

    def run(self, searches):
        while self.searches < searches:
            self.set_position()
            for _ in range(self.rng.randint(1, 3)):
                if self.searches < searches:
                    self.search()
        self.engine.send("quit")
        if self.engine.wait_exit(5.0) != 0:
            raise Failure("quit ended with a failure status")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("zelka")
    parser.add_argument("--searches", type=int, default=2000)
    parser.add_argument("--seed", type=int, default=None)
    # Sanitizer builds answered within 1.7 s in long runs, release builds within 0.1 s.
    parser.add_argument("--stop-bound", type=float, default=5000.0, help="milliseconds")
    parser.add_argument("--threads", type=int, default=1, help="the engine's Threads option")
    parser.add_argument("--style", choices=("classic", "strong"), default="classic", help="the engine's Style option")
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    stress = Stress(args.zelka, random.Random(seed), args.stop_bound, args.threads, args.style)
    began = time.monotonic()
    try:
        stress.run(args.searches)
    except Failure as failure:
        print("FAILED (seed %d, search %d): %s" % (seed, stress.searches, failure))
        print("\n".join(stress.engine.history))
        stress.engine.process.kill()
        return 1
    latencies = sorted(stress.stop_latencies) or [0.0]
    print("seed %d, %d threads, style %s: %d searches (%d bestmove, %d nobestmove, %d of them with legal moves), "
          "%d quits and %d ends of input during a search, %d readyok, "
          "%d refused long lines, stop answered in at most %.0f ms (median %.0f ms, %d stops), %.0f s"
          % (seed, args.threads, args.style, stress.searches, stress.answers["bestmove"], stress.answers["nobestmove"],
             stress.nobestmove_with_moves, stress.quits, stress.input_ends, stress.readyoks, stress.refused_lines,
             latencies[-1] * 1000,
             latencies[len(latencies) // 2] * 1000, len(stress.stop_latencies), time.monotonic() - began))
    return 0


if __name__ == "__main__":
    sys.exit(main())
