"""Fairy-Stockfish as the judge of a game: it lists the legal moves ("go
perft 1") and shows the position ("d": its FEN and whether the side to move
is in check). Moves are written as zelka writes them, ranks 0 to 9; UCI's
xiangqi counts ranks from 1."""

import re
from dataclasses import dataclass

from engine_process import EngineProcess

DEFAULT_PATH = "/usr/games/fairy-stockfish"
START_FEN = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1"
UCI_MOVE = re.compile(r"[a-i](10|[1-9])[a-i](10|[1-9])")
ANSWER_WAIT = 60.0


def squares(move):
    """The (file, rank) pairs of a move such as "h2e2", or "a10a9" in UCI."""
    cut = 1 + next(i for i, c in enumerate(move[1:]) if c.isalpha())
    return (move[0], int(move[1:cut])), (move[cut], int(move[cut + 1:]))


def to_uci(move):
    return "".join(f"{file}{rank + 1}" for file, rank in squares(move))


def from_uci(move):
    return "".join(f"{file}{rank - 1}" for file, rank in squares(move))


def position_command(fen, moves, uci):
    listed = [to_uci(m) for m in moves] if uci else list(moves)
    return f"position fen {fen}" + (" moves " + " ".join(listed) if listed else "")


@dataclass
class Look:
    legal: set       # the legal moves
    fen: str         # the whole FEN, with its counters
    in_check: bool   # the side to move is in check

    @property
    def key(self):
        """Board and side: what a repetition repeats."""
        return " ".join(self.fen.split()[:2])

    @property
    def red_to_move(self):
        return self.fen.split()[1] == "w"


class Referee:
    def __init__(self, path, cpus=None, folder=None):
        self.process = EngineProcess([path], cpus, folder)
        self.process.send("uci")
        self.process.read_until("uciok", ANSWER_WAIT)
        for option in ("UCI_Variant value xiangqi", "Threads value 1", "Hash value 16"):
            self.process.send(f"setoption name {option}")

    def look(self, fen, moves):
        """The Look of the position after `moves` from `fen`."""
        self.process.send(position_command(fen, moves, uci=True))
        self.process.send("go perft 1")
        _, lines = self.process.read_until("Nodes searched", ANSWER_WAIT)
        legal = set()
        for line in lines:
            move, colon, _ = line.partition(":")
            if colon and UCI_MOVE.fullmatch(move):
                legal.add(from_uci(move))
        self.process.send("d")
        _, lines = self.process.read_until("Checkers:", ANSWER_WAIT)
        fen_line = next(line for line in lines if line.startswith("Fen:"))
        return Look(legal, fen_line[len("Fen:"):].strip(), bool(lines[-1].split()[1:]))

    def score(self, fen, moves, depth):
        """Centipawns for the side to move after a search to `depth` from an
        empty table, or None for a mate score."""
        self.process.send("ucinewgame")
        self.process.send(position_command(fen, moves, uci=True))
        self.process.send(f"go depth {depth}")
        _, lines = self.process.read_until("bestmove", ANSWER_WAIT)
        words = next(line.split() for line in reversed(lines) if " score " in line)
        at = words.index("score")
        return int(words[at + 2]) if words[at + 1] == "cp" else None

    def close(self):
        self.process.close()
