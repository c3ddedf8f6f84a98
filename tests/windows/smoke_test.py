#!/usr/bin/env python3
"""Protocol smoke test of zelka.exe under Wine, through pipes as front ends use it.

usage: smoke_test.py ZELKA_EXE

Runs the handshake, isready, a timed search with nothing more sent, position +
getcurfen, go depth 4, go + stop and quit, each within a time limit, so that a
stuck engine fails the test instead of hanging it; then, in a second engine,
the UCI handshake and a go movetime, on one thread and on four. Needs wine on the PATH (or
the WINE variable naming it); the caller provides WINEPREFIX and WINEDEBUG.
"""

import os
import queue
import re
import subprocess
import sys
import tempfile
import threading
import time

START_FEN = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1"
# The start position after h2e2 h9g7, as getcurfen writes it.
FEN_AFTER_MOVES = "rnbakab1r/9/1c4nc1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C4/9/RNBAKABNR w - - 2"
BESTMOVE = re.compile(r"bestmove [a-i][0-9][a-i][0-9]( ponder [a-i][0-9][a-i][0-9])?")

# Wine may have to create its prefix before the engine starts.
START_SECONDS = 180
STEP_SECONDS = 60
# "go time 2" ends its search within two seconds; the rest is slack for Wine.
TIMED_SEARCH_SECONDS = 4


class SmokeFailure(Exception):
    pass


class Engine:
    def __init__(self, exe, workdir):
        wine = os.environ.get("WINE", "wine")
        self.process = subprocess.Popen([wine, exe], cwd=workdir, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for raw in self.process.stdout:
            self.lines.put(raw)
        self.lines.put(None)

    def send(self, line):
        print(">", line, flush=True)
        try:
            self.process.stdin.write(line.encode() + b"\n")
            self.process.stdin.flush()
        except OSError as error:
            raise SmokeFailure(f"cannot send {line!r}: {error}")

    def expect(self, wanted, what, seconds=STEP_SECONDS):
        """Reads lines until one matches `wanted` (a text or a pattern) within
        `seconds` from now; returns it."""
        deadline = time.monotonic() + seconds
        while True:
            try:
                raw = self.lines.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                raise SmokeFailure(f"no {what} within {seconds} s")
            if raw is None:
                raise SmokeFailure(f"the engine ended its output before {what}")
            if not raw.endswith(b"\n") or raw.endswith(b"\r\n"):
                raise SmokeFailure(f"a line not ended by a line feed alone: {raw!r}")
            line = raw[:-1].decode(errors="replace")
            if isinstance(wanted, str) and line == wanted or \
                    not isinstance(wanted, str) and wanted.fullmatch(line):
                print("<", line, flush=True)
                return line

    def finish(self, seconds=STEP_SECONDS):
        try:
            return self.process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            raise SmokeFailure(f"the engine did not exit within {seconds} s of quit")

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def run_ucci(engine):
    engine.expect("protocol UCCI", "first line", START_SECONDS)
    engine.send("ucci")
    engine.expect(re.compile(r"id name zelka.*"), "engine name")
    engine.expect("ucciok", "ucciok")
    engine.send("isready")
    engine.expect("readyok", "readyok")

    # With standard input open and silent, the search's look for pending
    # commands must come back at once, so the clock alone ends the search.
    engine.send(f"position fen {START_FEN}")
    engine.send("go time 2")
    sent = time.monotonic()
    engine.expect(BESTMOVE, "bestmove after go time 2", TIMED_SEARCH_SECONDS)
    print(f"  ({time.monotonic() - sent:.2f} s)", flush=True)

    engine.send(f"position fen {START_FEN} moves h2e2 h9g7")
    engine.send("getcurfen")
    engine.expect(FEN_AFTER_MOVES, "the position after h2e2 h9g7")

    engine.send("go depth 4")
    engine.expect(re.compile(r"info depth 4"), "the fourth iteration")
    engine.expect(BESTMOVE, "bestmove after go depth 4")

    # The search must notice "stop" on the pipe while it runs.
    engine.send("go")
    engine.expect(re.compile(r"info depth 3"), "the third iteration of go")
    engine.send("stop")
    engine.expect(BESTMOVE, "bestmove after stop")

    engine.send("quit")
    engine.expect("bye", "bye")
    status = engine.finish()
    if status != 0:
        raise SmokeFailure(f"exit status {status} after quit")


def run_uci(engine):
    engine.expect("protocol UCCI", "first line", START_SECONDS)
    engine.send("uci")
    engine.expect(re.compile(r"id name zelka.*"), "engine name")
    engine.expect("option name UCI_Variant type combo default xiangqi var xiangqi", "the variant option")
    engine.expect("uciok", "uciok")
    engine.send("isready")
    engine.expect("readyok", "readyok")

    # The cyclone form, without the word "position", as uci2wb -c sends it.
    engine.send(f"fen {START_FEN} moves h2e2")
    engine.send("go movetime 1000")
    sent = time.monotonic()
    engine.expect(BESTMOVE, "bestmove after go movetime 1000", TIMED_SEARCH_SECONDS)
    print(f"  ({time.monotonic() - sent:.2f} s)", flush=True)

    # The same search on four threads: the exe starts and joins its helpers.
    engine.send("setoption name Threads value 4")
    engine.send("go movetime 1000")
    sent = time.monotonic()
    engine.expect(BESTMOVE, "bestmove after go movetime 1000 on four threads", TIMED_SEARCH_SECONDS)
    print(f"  ({time.monotonic() - sent:.2f} s on four threads)", flush=True)

    engine.send("quit")
    status = engine.finish()
    if status != 0:
        raise SmokeFailure(f"exit status {status} after quit")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    exe = os.path.abspath(sys.argv[1])
    # An empty working directory: no book.dat, so "go" searches.
    with tempfile.TemporaryDirectory() as workdir:
        for run in (run_ucci, run_uci):
            engine = Engine(exe, workdir)
            try:
                run(engine)
            except SmokeFailure as failure:
                print(f"FAIL {sys.argv[1]} ({run.__name__}): {failure}", flush=True)
                return 1
            finally:
                engine.kill()
    print(f"PASS {sys.argv[1]}", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
