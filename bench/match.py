#!/usr/bin/env python3
"""A match between two engines in game pairs, every move checked by a
referee engine, stopped by a sequential test: the strength lab.

usage: bench/match.py FIRST SECOND [--tc B+I[,B+I] | --nodes N[,N] | --depth D[,D]]
                      [--sprt E0,E1 | --sprt none] [--games N] [--play-on] [--max-interval E]
                      [--cpus LIST] [--concurrency C] [--openings FILE] [--seed S]
                      [--adjudicate X,K] [--pgn FILE] [--results FILE] [--referee PATH]
       bench/match.py --merge FILE... [--results FILE]
  FIRST, SECOND  an engine each: "zelka:PATH[:OPTION=VALUE,...]" is zelka,
                 spoken to in UCCI; "uci:PATH[:OPTION=VALUE,...]" a UCI
                 engine that plays the variant xiangqi (Fairy-Stockfish), e.g.
                 zelka:build/zelka:Hash=64 or uci:/usr/games/fairy-stockfish:Threads=1
  --tc           a clock for each engine, seconds plus an increment a move
                 (default 10+0.1). The runner runs it from writing "go" to
                 reading "bestmove" and sends it as "wtime/btime/winc/binc" in
                 milliseconds; zelka reads these in UCCI as in UCI. A flag fall
                 loses.
  --nodes, --depth  instead of a clock, "go nodes N" or "go depth D" a move.
                 Each of the three takes the first engine's limit and, after a
                 comma, the second's: --depth 7,6 or --tc 10+0.1,5+0.05.
  --sprt         the bounds elo0,elo1 of the sequential test (default 0,5;
                 alpha = beta = 0.05): the run stops when either is accepted;
                 a negative first bound is written --sprt=-5,0
  --games        the most games to play (default 20000)
  --play-on      play all the games: the test's verdict is printed when it
                 comes, and the run goes on
  --max-interval stop once the 95% interval is within +-E Elo
                 Neither rule stops a run before 20 pairs (40 games).
  --cpus         processors to run on (default: all this process may use)
  --concurrency  games at once (default: the processors over the threads of
                 the engine with most), each game pinned to its own share
  --openings     the positions to start from (default bench/balanced_openings.txt),
                 drawn in an order the seed (default: drawn, and printed) fixes
  --adjudicate   end a game once both engines reported a score beyond +-X (in
                 each engine's own units) for the same side, K moves in a row
  --pgn, --results  the games, and the counts as JSON (rewritten after every pair)
  --merge        add up results files of the same test, played in shards

A game ends when the side to move has no legal move (it loses); a move the
referee does not list, no move, a crash or a flag fall loses; the third time
a position stands is a draw, unless one side checked with every move since
the first time (it loses); 120 plies without a capture or 300 plies draw.
Engines run in an empty temporary folder, so zelka plays without its book.
"""

import argparse
import datetime
import json
import os
import queue
import random
import sys
import tempfile
import threading
import time
from dataclasses import dataclass, field

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sprt  # noqa: E402
from engine_process import EngineGone, EngineProcess, EngineSilent  # noqa: E402
from game_rules import Rules  # noqa: E402
from referee import DEFAULT_PATH, Referee, from_uci, position_command  # noqa: E402
from threads import cpu_list  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
START_WAIT = 30.0     # seconds for a handshake or "readyok"
FLAG_WAIT = 1.0       # seconds past a fallen flag before "stop" is sent
STOP_WAIT = 5.0       # seconds for the answer to "stop"
FIXED_WAIT = 600.0    # seconds a move of --nodes or --depth may take
MATE_SCORE = 100000


@dataclass
class Limit:
    """What each move may take: a clock, a node count or a depth."""
    base_ms: int = 0
    increment_ms: int = 0
    nodes: int = 0
    depth: int = 0

    def describe(self):
        if self.nodes:
            return f"nodes {self.nodes}"
        if self.depth:
            return f"depth {self.depth}"
        return f"tc {self.base_ms / 1000:g}+{self.increment_ms / 1000:g}"

    @property
    def timed(self):
        return not (self.nodes or self.depth)

    def go(self, clocks, increments):
        """The "go" of a move; `clocks` and `increments` are red's and black's."""
        if self.nodes:
            return f"go nodes {self.nodes}"
        if self.depth:
            return f"go depth {self.depth}"
        return (f"go wtime {int(clocks[0])} btime {int(clocks[1])} "
                f"winc {increments[0]} binc {increments[1]}")


def parse_limits(tc, nodes, depth):
    """The first engine's Limit and the second's, from "A" (both) or "A,B"."""
    def one(text):
        if nodes:
            return Limit(nodes=int(text))
        if depth:
            return Limit(depth=int(text))
        base, _, increment = text.partition("+")
        return Limit(base_ms=round(float(base) * 1000), increment_ms=round(float(increment or 0) * 1000))
    parts = [one(text) for text in (nodes or depth or tc).split(",")]
    if len(parts) > 2:
        raise SystemExit("a limit is one value, or two: the first engine's and the second's")
    return parts[0], parts[-1]


def describe(limits):
    first, second = (limit.describe() for limit in limits)
    return first if first == second else f"{first} / {second}"


@dataclass
class Answer:
    move: str = None      # in zelka's notation; None for no move
    took_ms: float = 0.0
    score: int = None     # the engine's last score, for the side to move
    fault: str = None     # why the engine lost with this answer, if it did


def parse_score(line, ucci):
    words = line.split()
    if "score" not in words or words.index("score") + 1 >= len(words):
        return None
    rest = words[words.index("score") + 1:]
    try:
        if ucci:
            return int(rest[0])
        if rest[0] == "cp":
            return int(rest[1])
        if rest[0] == "mate":
            return MATE_SCORE if int(rest[1]) > 0 else -MATE_SCORE
    except (ValueError, IndexError):
        return None
    return None


def parse_engine(name):
    """(speaks UCCI, command, [(option, value), ...]) of an engine's name."""
    kind, _, rest = name.partition(":")
    path, _, options = rest.partition(":")
    if kind not in ("zelka", "uci") or not path:
        raise SystemExit(f"not an engine: {name!r} (zelka:PATH[:OPTION=VALUE,...] or uci:PATH[:...])")
    command = [os.path.abspath(path) if os.sep in path else path]
    return kind == "zelka", command, [option.partition("=")[::2] for option in filter(None, options.split(","))]


def threads_of(name):
    """The search threads an engine's name asks for: the processors it needs."""
    return max((int(v) for n, v in parse_engine(name)[2] if n.lower() == "threads" and v.isdigit()), default=1)


class Engine:
    """One of the two players: its process, and a new one after a crash."""

    def __init__(self, name, cpus, folder):
        self.ucci, self.command, self.options = parse_engine(name)
        self.cpus, self.folder = cpus, folder
        self.process = None
        self.start()

    def start(self):
        self.process = EngineProcess(self.command, self.cpus, self.folder)
        self.process.send("ucci" if self.ucci else "uci")
        self.process.read_until("ucciok" if self.ucci else "uciok", START_WAIT)
        if not self.ucci:
            self.process.send("setoption name UCI_Variant value xiangqi")
        for name, value in self.options:
            self.process.send(f"setoption name {name} value {value}")
        self.sync()

    def restart(self):
        self.process.kill()
        self.start()

    def sync(self):
        self.process.send("isready")
        self.process.read_until("readyok", START_WAIT)

    def new_game(self):
        self.process.send("setoption newgame" if self.ucci else "ucinewgame")
        self.sync()

    def move(self, fen, moves, go, own_ms):
        """The engine's Answer to `go` after `moves` from `fen`; `own_ms` is
        what its clock holds (None without a clock)."""
        wait = FIXED_WAIT if own_ms is None else own_ms / 1000 + FLAG_WAIT
        try:
            self.process.send(position_command(fen, moves, uci=not self.ucci))
            began = time.monotonic()
            self.process.send(go)
            try:
                stamp, lines = self.process.read_until(("bestmove", "nobestmove"), wait)
            except EngineSilent:
                self.process.send("stop")
                stamp, lines = self.process.read_until(("bestmove", "nobestmove"), STOP_WAIT)
        except EngineSilent:
            self.restart()
            return Answer(fault="no answer, even to stop")
        except EngineGone:
            self.restart()
            return Answer(fault="the engine ended")
        took = (stamp - began) * 1000
        score = next((s for s in map(lambda l: parse_score(l, self.ucci), reversed(lines)) if s is not None),
                     None)
        words = lines[-1].split()
        move = words[1] if words[0] == "bestmove" and len(words) > 1 and words[1] != "(none)" else None
        answer = Answer(move if self.ucci or move is None else from_uci(move), took, score)
        if own_ms is not None and took > own_ms:
            answer.fault = f"loses on time ({took:.0f} ms with {own_ms:.0f} ms on the clock)"
        return answer


@dataclass
class Game:
    score: float = 0.0          # the first engine's
    reason: str = ""
    moves: list = field(default_factory=list)
    seconds: float = 0.0
    referee_seconds: float = 0.0


def adjudicated(scores, adjudicate):
    """Red's score once the last K scores of each engine, in red's view, all
    lie beyond X for the same side; else None."""
    if not adjudicate:
        return None
    limit, count = adjudicate
    last = scores[-2 * count:]
    if len(last) < 2 * count or any(s is None for s in last):
        return None
    if all(s > limit for s in last):
        return 1.0
    if all(s < -limit for s in last):
        return 0.0
    return None


def play(first, second, referee, fen, first_is_red, limits, adjudicate=None):
    """One game from `fen`, each engine on its own of the two `limits`; its Game record."""
    red, black = (first, second) if first_is_red else (second, first)
    limits = limits if first_is_red else limits[::-1]  # red's, black's, as the clocks
    clocks = [float(limit.base_ms) for limit in limits]
    increments = [limit.increment_ms for limit in limits]
    rules = Rules()
    game = Game()
    scores = []  # every move's score, from red's view
    began = time.monotonic()
    while True:
        looked = time.monotonic()
        look = referee.look(fen, game.moves)
        game.referee_seconds += time.monotonic() - looked
        ended = rules.verdict(look)
        if ended:
            red_score, game.reason = ended
            break
        side = 0 if look.red_to_move else 1
        mover = (red, black)[side]
        colour = ("red", "black")[side]
        timed = limits[side].timed
        answer = mover.move(fen, game.moves, limits[side].go(clocks, increments), clocks[side] if timed else None)
        if answer.fault is None and answer.move not in look.legal:
            answer.fault = f"plays {answer.move or 'no move'}, not a legal move"
        if answer.fault:
            red_score, game.reason = (0.0 if side == 0 else 1.0), f"{colour} {answer.fault}"
            break
        clocks[side] += increments[side] - answer.took_ms
        game.moves.append(answer.move)
        scores.append(None if answer.score is None else answer.score * (1 if side == 0 else -1))
        red_score = adjudicated(scores, adjudicate)
        if red_score is not None:
            game.reason = "adjudicated"
            break
    game.seconds = time.monotonic() - began
    game.score = red_score if first_is_red else 1.0 - red_score
    return game


def read_openings(path):
    with open(path, encoding="utf-8") as text:
        return [line.split(";")[0].strip() for line in text if line.strip() and not line.startswith("#")]


def pgn(game, red_score, fen, red_name, black_name, round_name, time_control):
    """One game in PGN."""
    result = {1.0: "1-0", 0.0: "0-1"}.get(red_score, "1/2-1/2")
    tags = [("Event", "bench/match.py"), ("Date", datetime.date.today().strftime("%Y.%m.%d")),
            ("Round", round_name), ("Red", red_name), ("Black", black_name), ("Result", result),
            ("SetUp", "1"), ("FEN", fen), ("TimeControl", time_control), ("Termination", game.reason)]
    fields = fen.split()
    number, black_first = int(fields[5]) if len(fields) > 5 else 1, fields[1] == "b"
    words = [f"{number}..."] if black_first else []
    for ply, move in enumerate(game.moves, start=1 if black_first else 0):
        if ply % 2 == 0:
            words.append(f"{number + ply // 2}.")
        words.append(move)
    words += [f"{{{game.reason}}}", result]
    lines, line = [], ""
    for word in words:
        if len(line) + len(word) + 1 > 79:
            lines.append(line)
            line = word
        else:
            line = f"{line} {word}" if line else word
    lines.append(line)
    return "".join(f'[{name} "{value}"]\n' for name, value in tags) + "\n" + "\n".join(lines) + "\n\n"


def pgn_of_pair(games, fen, pair, names, limits):
    """The two games of a pair, the first engine red in the first."""
    text = ""
    for number, (game, first_is_red) in enumerate(zip(games, (True, False)), 1):
        order = slice(None, None, 1 if first_is_red else -1)
        red_score = game.score if first_is_red else 1.0 - game.score
        text += pgn(game, red_score, fen, *names[order], f"{pair + 1}.{number}", describe(limits[order]))
    return text


class Tally:
    """The counts of a test: what a results file holds and --merge adds up."""
    KEYS = ("first", "second", "limit", "sprt")

    def __init__(self, test):
        self.test = test  # the KEYS: what must match for results to merge
        self.pentanomial = [0] * 5
        self.wdl = [0, 0, 0]
        self.reasons = {}
        self.seconds = 0.0
        self.referee_seconds = 0.0
        self.seeds = []

    def add_pair(self, games):
        self.pentanomial[round(2 * sum(g.score for g in games))] += 1
        for game in games:
            self.wdl[{1.0: 0, 0.5: 1, 0.0: 2}[game.score]] += 1
            self.reasons[game.reason] = self.reasons.get(game.reason, 0) + 1
            self.seconds += game.seconds
            self.referee_seconds += game.referee_seconds

    def to_json(self):
        return {**self.test, "pentanomial": self.pentanomial, "wdl": self.wdl, "reasons": self.reasons,
                "game_seconds": round(self.seconds, 3), "referee_seconds": round(self.referee_seconds, 3),
                "seeds": self.seeds}

    def merge(self, data):
        for key in self.KEYS:
            if data[key] != self.test[key]:
                raise SystemExit(f"not the same test: {key} is {data[key]!r}, not {self.test[key]!r}")
        self.pentanomial = [a + b for a, b in zip(self.pentanomial, data["pentanomial"])]
        self.wdl = [a + b for a, b in zip(self.wdl, data["wdl"])]
        for reason, count in data["reasons"].items():
            self.reasons[reason] = self.reasons.get(reason, 0) + count
        self.seconds += data["game_seconds"]
        self.referee_seconds += data["referee_seconds"]
        repeated = set(self.seeds) & set(data["seeds"])
        if repeated:
            print(f"warning: seed {sorted(repeated)} played twice: the same openings in the same order",
                  file=sys.stderr)
        self.seeds += data["seeds"]

    def line(self):
        """The progress line: games, W/D/L, pentanomial, Elo +- interval, LLR."""
        pairs = sum(self.pentanomial)
        text = f"games {2 * pairs} +{self.wdl[0]} ={self.wdl[1]} -{self.wdl[2]} penta {self.pentanomial}"
        if pairs:
            elo, low, high = sprt.elo_interval(self.pentanomial)
            text += f" Elo {elo:+.1f} +- {(high - low) / 2:.1f}"
        bounds = self.test["sprt"]
        if bounds and pairs:
            lower, upper = sprt.llr_bounds()
            text += f" LLR {sprt.llr(self.pentanomial, *bounds):+.2f} ({lower:.2f}, {upper:.2f}) {bounds}"
        return text

    def verdict(self):
        bounds = self.test["sprt"]
        decided = bounds and sprt.verdict(self.pentanomial, *bounds)
        if not decided:
            return "no verdict"
        return f"{decided} accepted: Elo {'>=' if decided == 'H1' else '<='} {bounds[1 if decided == 'H1' else 0]}"

    def summary(self):
        share = self.referee_seconds / self.seconds if self.seconds else 0.0
        per_hour = 3600 * 2 * sum(self.pentanomial) / self.seconds if self.seconds else 0.0
        reasons = ", ".join(f"{count} {reason}" for reason, count in
                            sorted(self.reasons.items(), key=lambda item: -item[1]))
        return (f"{self.line()}\n{self.verdict()}; referee {100 * share:.1f}% of the games' time; "
                f"{per_hour:.0f} games an hour in one game slot\nendings: {reasons}")


def load_average():
    return " ".join(f"{v:.2f}" for v in os.getloadavg())


def write_results(path, tally):
    if path:
        with open(path + ".new", "w", encoding="utf-8") as out:
            json.dump(tally.to_json(), out, indent=1)
        os.replace(path + ".new", path)


def run(args):
    limits = parse_limits(args.tc, args.nodes, args.depth)
    bounds = None if args.sprt == "none" else [float(v) for v in args.sprt.split(",")]
    cpus = cpu_list(args.cpus) if args.cpus else sorted(os.sched_getaffinity(0))
    share = max(threads_of(args.first), threads_of(args.second))
    concurrency = args.concurrency or max(1, len(cpus) // share)
    if share * concurrency > len(cpus):
        sys.exit(f"{concurrency} games of {share} threads need more than {len(cpus)} processors")
    openings = read_openings(args.openings)
    seed = args.seed if args.seed is not None else random.randrange(1 << 31)
    order = list(range(len(openings)))
    random.Random(seed).shuffle(order)
    tally = Tally({"first": args.first, "second": args.second, "limit": describe(limits), "sprt": bounds})
    tally.seeds.append(seed)
    pairs = queue.Queue()
    for pair in range(args.games // 2):
        pairs.put(pair)
    lock = threading.Lock()
    stop = threading.Event()
    failures = []
    decided = []  # with --play-on, the verdict when it first came
    began = time.monotonic()
    print(f"{args.first} against {args.second}: {describe(limits)}, {concurrency} games at once on "
          f"{share} processors each, openings {args.openings} seed {seed}; load average {load_average()}",
          flush=True)

    def finished():
        if tally.verdict() != "no verdict":
            if args.play_on:
                if not decided:
                    decided.append(tally.verdict())
                    print(f"{decided[0]} after {sum(tally.wdl)} games; playing on", flush=True)
                return False
            return True
        if args.max_interval and sum(tally.pentanomial) >= sprt.MIN_PAIRS:
            elo, low, high = sprt.elo_interval(tally.pentanomial)
            return (high - low) / 2 <= args.max_interval
        return False

    def worker(index):
        own = ",".join(map(str, cpus[index * share:(index + 1) * share]))
        with tempfile.TemporaryDirectory() as place:
            first, second = Engine(args.first, own, place), Engine(args.second, own, place)
            referee = Referee(args.referee, own, place)
            try:
                while not stop.is_set():
                    try:
                        pair = pairs.get_nowait()
                    except queue.Empty:
                        break
                    fen = openings[order[pair % len(openings)]]
                    games = []
                    for first_is_red in (True, False):
                        first.new_game()
                        second.new_game()
                        games.append(play(first, second, referee, fen, first_is_red, limits, args.adjudicate))
                    with lock:
                        tally.add_pair(games)
                        if args.pgn:
                            with open(args.pgn, "a", encoding="utf-8") as out:
                                out.write(pgn_of_pair(games, fen, pair, (args.first, args.second), limits))
                        write_results(args.results, tally)
                        print(tally.line(), flush=True)
                        if finished():
                            stop.set()
            except Exception as error:  # the run ends; the others finish their pair
                failures.append(f"{type(error).__name__}: {error}")
                stop.set()
            finally:
                for process in (first.process, second.process, referee.process):
                    process.close()

    threads = [threading.Thread(target=worker, args=(i,)) for i in range(concurrency)]
    for thread in threads:
        thread.start()
    try:
        for thread in threads:
            thread.join()
    except KeyboardInterrupt:  # a second one ends the script at once
        print("interrupted: the pairs being played are finished and counted", flush=True)
        stop.set()
        for thread in threads:
            thread.join()
    print(tally.summary())
    hours = (time.monotonic() - began) / 3600
    print(f"{sum(tally.wdl)} games in {hours * 60:.1f} minutes: {sum(tally.wdl) / hours:.0f} an hour; "
          f"load average {load_average()}")
    for failure in failures:
        print(f"failed: {failure}", file=sys.stderr)
    return 1 if failures else 0


def merge(paths, results):
    tally = None
    for path in paths:
        with open(path, encoding="utf-8") as text:
            data = json.load(text)
        if tally is None:
            tally = Tally({key: data[key] for key in Tally.KEYS})
        tally.merge(data)
    print(f"{tally.test['first']} against {tally.test['second']}, {tally.test['limit']}, {len(paths)} files")
    print(tally.summary())
    write_results(results, tally)
    return 0


def main():
    # argparse prints "usage: " itself and formats the text with %, so the
    # docstring's own word is left out and its percent signs are doubled.
    usage = __doc__.split("\n\n")[1].removeprefix("usage: ").replace("%", "%%")
    parser = argparse.ArgumentParser(usage=usage)
    parser.add_argument("first", nargs="?")
    parser.add_argument("second", nargs="?")
    parser.add_argument("--tc", default="10+0.1")
    parser.add_argument("--nodes", default=None)
    parser.add_argument("--depth", default=None)
    parser.add_argument("--sprt", default="0,5")
    parser.add_argument("--games", type=int, default=20000)
    parser.add_argument("--play-on", action="store_true")
    parser.add_argument("--max-interval", type=float, default=0.0)
    parser.add_argument("--cpus", default=None)
    parser.add_argument("--concurrency", type=int, default=0)
    parser.add_argument("--openings", default=os.path.join(HERE, "balanced_openings.txt"))
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--adjudicate", type=lambda text: tuple(int(v) for v in text.split(",")), default=None)
    parser.add_argument("--pgn", default=None)
    parser.add_argument("--results", default=None)
    parser.add_argument("--referee", default=DEFAULT_PATH)
    parser.add_argument("--merge", nargs="+", default=None)
    args = parser.parse_args()
    if args.merge:
        return merge(args.merge, args.results)
    if not (args.first and args.second):
        parser.error("two engines, or --merge")
    return run(args)


if __name__ == "__main__":
    sys.exit(main())
