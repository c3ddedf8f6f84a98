#!/usr/bin/env python3
"""Checks every entry of an opening book against Fairy-Stockfish.

usage: bench/check_book.py [BOOK] [--depth D] [--threshold CP] [--jobs J]
                           [--cpus LIST] [--worst N] [--engine PATH]
  BOOK            the book file (default: book.dat of this repository)
  --depth D       depth of every search (default 12)
  --threshold CP  an entry losing this much or more fails the check
                  (default 200)
  --jobs J        referee processes at once (default 6)
  --cpus LIST     the processors they are pinned to, for taskset (default
                  0-5; empty: not pinned)
  --worst N       how many of the worst entries the summary lists (default 10)
  --engine PATH   the referee (default /usr/games/fairy-stockfish)

Each position of the book is set up in the referee (variant xiangqi, one
thread), and every search starts afresh ("ucinewgame"): first "go depth D"
for the best move and its score, then "go depth D searchmoves MOVE" for each
book move of the position that is not that best move. An entry's loss is the
best score less its move's score, in the referee's centipawns (the best is
the highest of the position's searches: a move may score above the full
search); a mate is
worth MATE_CP less its distance. The referee writes ranks 1 to 10 where the
book writes 0 to 9: moves are converted both ways, and each book move is
checked against the referee's own list of legal moves ("go perft 1").

Prints a line per entry in book order (its loss, its move, the best move and
both scores), then the worst entries and a summary. Exits with status 1 when
an entry loses the threshold or more or its move is not legal, 2 when the
book cannot be read or a referee process fails.
"""

import argparse
import os
import queue
import re
import shutil
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from engine_process import EngineGone, EngineProcess  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MATE_CP = 100000
SQUARE = re.compile(r"([a-i])(\d+)")


class RefereeFailed(Exception):
    pass


def book_move_to_referee(move):
    """h2e2 (ranks 0-9) as the referee writes it: h3e3 (ranks 1-10)."""
    return "".join(f"{file}{int(rank) + 1}" for file, rank in SQUARE.findall(move))


def referee_move_to_book(move):
    return "".join(f"{file}{int(rank) - 1}" for file, rank in SQUARE.findall(move))


def read_book(path):
    """The entries as (line number, move, weight, fen); None for an unreadable file."""
    entries = []
    try:
        with open(path, encoding="ascii") as book:
            for number, line in enumerate(book, 1):
                fields = line.split()
                if not fields:
                    continue
                if (len(fields) < 4 or not re.fullmatch(r"[a-i][0-9][a-i][0-9]", fields[0])
                        or fields[3] not in ("w", "b")):
                    print(f"{path}:{number}: not a book line: {line.rstrip()}", file=sys.stderr)
                    return None
                entries.append((number, fields[0], fields[1], f"{fields[2]} {fields[3]}"))
    except (OSError, UnicodeDecodeError) as error:
        print(f"cannot read {path}: {error}", file=sys.stderr)
        return None
    return entries


def parse_score(words):
    """The score of an "info" line's words, in centipawns, with its text."""
    at = words.index("score")
    kind, value = words[at + 1], int(words[at + 2])
    if kind == "mate":
        return (MATE_CP - abs(value) if value > 0 else -MATE_CP + abs(value)), f"mate {value}"
    return value, str(value)


class Referee:
    def __init__(self, engine, cpus):
        try:
            self.process = EngineProcess([engine], cpus or None)
        except EngineGone as error:
            raise RefereeFailed(str(error)) from error
        self.send("uci")
        self.read_until("uciok")
        for option in ("UCI_Variant value xiangqi", "Threads value 1", "Hash value 16"):
            self.send(f"setoption name {option}")

    def send(self, line):
        try:
            self.process.send(line)
        except EngineGone as error:
            raise RefereeFailed(str(error)) from error

    def read_until(self, first_word):
        """The lines up to the one starting with first_word, and that line, as words."""
        try:
            _, lines = self.process.read_until(first_word)
        except EngineGone as error:
            raise RefereeFailed(str(error)) from error
        return [line.split() for line in lines]

    def fresh(self, fen):
        self.send("ucinewgame")
        self.send(f"position fen {fen} - - 0 1")
        self.send("isready")
        self.read_until("readyok")

    def legal_moves(self, fen):
        self.fresh(fen)
        self.send("go perft 1")
        lines = self.read_until("Nodes")
        return {words[0].rstrip(":") for words in lines if len(words) == 2 and words[0].endswith(":")}

    def search(self, fen, depth, move=None):
        """(best move, score in cp, score as text) of a search from an empty table."""
        self.fresh(fen)
        self.send(f"go depth {depth}" + (f" searchmoves {move}" if move else ""))
        lines = self.read_until("bestmove")
        scored = [words for words in lines if words[:1] == ["info"] and "score" in words]
        if not scored:
            raise RefereeFailed(f"no score for {fen}" + (f" searchmoves {move}" if move else ""))
        score, text = parse_score(scored[-1])
        return lines[-1][1], score, text

    def close(self):
        self.process.close()


def check_position(referee, fen, moves, depth):
    """By book move: (loss, best move, best score text, move score text); loss None for an illegal move."""
    legal = referee.legal_moves(fen)
    best_move, best, best_text = referee.search(fen, depth)
    scores = {}
    for move in moves:
        theirs = book_move_to_referee(move)
        if theirs not in legal:
            scores[move] = None
        elif theirs == best_move:
            scores[move] = (best, best_text)
        else:
            scores[move] = referee.search(fen, depth, theirs)[1:]
            # A move that scores above the full search's best (the two
            # searches differ in what they prune) sets the best.
            if scores[move][0] > best:
                best_move, best, best_text = theirs, scores[move][0], scores[move][1]
    results = {}
    for move, scored in scores.items():
        shown = referee_move_to_book(best_move)
        results[move] = ((None, shown, best_text, "illegal") if scored is None
                         else (best - scored[0], shown, best_text, scored[1]))
    return results


def run_checks(positions, args):
    tasks = queue.Queue()
    for fen, moves in positions.items():
        tasks.put((fen, moves))
    results, failures = {}, []
    lock = threading.Lock()

    def work():
        try:
            referee = Referee(args.engine, args.cpus)
        except RefereeFailed as error:
            with lock:
                failures.append(str(error))
            return
        try:
            while not failures:
                try:
                    fen, moves = tasks.get_nowait()
                except queue.Empty:
                    break
                found = check_position(referee, fen, moves, args.depth)
                with lock:
                    results[fen] = found
                    if sys.stderr.isatty():
                        print(f"\rchecked {len(results)} of {len(positions)} positions", end="",
                              file=sys.stderr, flush=True)
        except RefereeFailed as error:
            with lock:
                failures.append(str(error))
        finally:
            referee.close()

    workers = [threading.Thread(target=work) for _ in range(max(1, min(args.jobs, len(positions))))]
    for worker in workers:
        worker.start()
    for worker in workers:
        worker.join()
    if sys.stderr.isatty():
        print(file=sys.stderr)
    return results, failures


def main():
    parser = argparse.ArgumentParser(description="Checks every book entry against Fairy-Stockfish.")
    parser.add_argument("book", nargs="?", default=os.path.join(ROOT, "book.dat"))
    parser.add_argument("--depth", type=int, default=12)
    parser.add_argument("--threshold", type=int, default=200)
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--cpus", default="0-5")
    parser.add_argument("--worst", type=int, default=10)
    parser.add_argument("--engine", default="/usr/games/fairy-stockfish")
    args = parser.parse_args()

    if shutil.which(args.engine) is None:
        print(f"cannot run {args.engine} (the default comes with Debian's package fairy-stockfish)",
              file=sys.stderr)
        return 2
    entries = read_book(args.book)
    if entries is None:
        return 2
    positions = {}
    for _, move, _, fen in entries:
        positions.setdefault(fen, [])
        if move not in positions[fen]:
            positions[fen].append(move)
    results, failures = run_checks(positions, args)
    if failures:
        for failure in dict.fromkeys(failures):
            print(failure, file=sys.stderr)
        return 2

    checked = []
    for number, move, weight, fen in entries:
        loss, best_move, best_text, move_text = results[fen][move]
        checked.append((loss, number, move, weight, fen, best_move, best_text, move_text))
        shown = "illegal" if loss is None else f"{loss:7d}"
        print(f"{shown:>7} {move} {weight:>5} {fen:<62} best {best_move} {best_text:>8}, move {move_text}")

    def badness(entry):
        return MATE_CP * 2 if entry[0] is None else entry[0]

    faulty = [entry for entry in checked if entry[0] is None or entry[0] >= args.threshold]
    print(f"\nworst {min(args.worst, len(checked))} of {len(checked)}:")
    for loss, number, move, weight, fen, best_move, best_text, move_text in sorted(
            checked, key=badness, reverse=True)[:args.worst]:
        shown = "illegal" if loss is None else f"{loss:7d}"
        print(f"{shown:>7} line {number}: {move} in {fen} (best {best_move} {best_text}, move {move_text})")
    print(f"\n{len(checked)} entries in {len(positions)} positions checked at depth {args.depth}; "
          f"{len(faulty)} lose {args.threshold} cp or more or are illegal")
    return 1 if faulty else 0


if __name__ == "__main__":
    sys.exit(main())
