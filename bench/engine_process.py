"""An engine behind pipes, as every bench script runs one: a thread reads its
output and stamps each line with the moment it arrived, so that a clock kept
from outside measures the engine and not the script; and one way to shut it
down, which every script uses."""

import queue
import subprocess
import threading
import time

QUIT_WAIT = 5.0  # seconds an engine has to end after "quit" before it is killed


class EngineSilent(RuntimeError):
    """The awaited line did not come in time."""


class EngineGone(RuntimeError):
    """The engine ended, or stopped reading its input."""


class EngineProcess:
    def __init__(self, command, cpus=None, folder=None):
        """`command` as a list; `cpus`, a taskset list such as "6-9", pins it."""
        prefix = ["taskset", "-c", cpus] if cpus else []
        try:
            self.process = subprocess.Popen(prefix + command, cwd=folder, stdin=subprocess.PIPE,
                                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        except OSError as error:
            raise EngineGone(f"cannot start {command[0]}: {error}") from error
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for raw in self.process.stdout:
            self.lines.put((time.monotonic(), raw.decode("latin-1").rstrip("\r\n")))
        self.lines.put((time.monotonic(), None))

    def send(self, line):
        try:
            self.process.stdin.write((line + "\n").encode())
            self.process.stdin.flush()
        except OSError as error:
            raise EngineGone(f"the engine stopped reading: {error}") from error

    def read_until(self, prefixes, timeout=None):
        """(arrival time, lines) up to and including the first line that starts
        with one of `prefixes` (a string or a tuple); EngineSilent when it does
        not come within `timeout` seconds, EngineGone when the engine ends."""
        deadline = None if timeout is None else time.monotonic() + timeout
        lines = []
        while True:
            try:
                wait = None if deadline is None else max(0.0, deadline - time.monotonic())
                stamp, line = self.lines.get(timeout=wait)
            except queue.Empty:
                raise EngineSilent(f"no {prefixes!r} within {timeout:.1f} s") from None
            if line is None:
                raise EngineGone(f"the engine ended (status {self.process.wait()}) before {prefixes!r}")
            lines.append(line)
            if line.startswith(prefixes):
                return stamp, lines

    def kill(self):
        self.process.kill()
        self.process.wait()

    def close(self):
        """"quit", and the end of its input; killed if it has not ended soon after."""
        try:
            self.send("quit")
            self.process.stdin.close()
            self.process.wait(timeout=QUIT_WAIT)
        except (EngineGone, OSError, subprocess.TimeoutExpired):
            self.kill()
