#!/usr/bin/env python3
"""Reads the matches that .ci/frontend played in XBoard and judges zelka's games.

Each match folder holds XBoard's PGN (games.pgn), its debug log (debug.log,
with the adapter's own debug lines: what uci2wb sent zelka and what zelka
answered) and a file `expected` with the number of games the match was to
play. For every game this prints the result line and how it ended for zelka,
then the score, and exits 1 when zelka lost a game by time forfeit, illegal
move, crash or protocol error, broke the protocol in a game it did not lose,
or when a game is missing or its record cannot be read.

A game in which the adapter sent zelka a position other than the game's (the
moves XBoard recorded, replayed from the start and checked against the PGN)
is an adapter fault: reported on its own line and not held against zelka.

    check_games.py MATCH_FOLDER...
"""

import os
import re
import sys

START_FEN = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w"
FILES = "abcdefghi"

# XBoard writes pieces in its move text with these letters; the board below
# holds FEN letters.
SAN_PIECE = {"K": "k", "A": "a", "E": "b", "B": "b", "H": "n", "N": "n", "R": "r", "C": "c", "P": "p"}
FEN_PIECE = {"h": "n", "e": "b"}


class BadPosition(Exception):
    pass


class Board:
    """A Xiangqi board that only moves pieces: enough to replay a record."""

    def __init__(self, fen=START_FEN):
        fields = fen.split()
        rows = fields[0].split("/")
        if len(rows) != 10:
            raise BadPosition("FEN with %d ranks: %s" % (len(rows), fen))
        self.squares = {}
        for index, row in enumerate(rows):
            rank, file = 9 - index, 0
            for char in row:
                if char.isdigit():
                    file += int(char)
                    continue
                if file > 8:
                    raise BadPosition("rank %d too long: %s" % (rank, fen))
                lower = FEN_PIECE.get(char.lower(), char.lower())
                if lower not in "kabnrcp":
                    raise BadPosition("piece %r: %s" % (char, fen))
                self.squares[(file, rank)] = lower.upper() if char.isupper() else lower
                file += 1
            if file != 9:
                raise BadPosition("rank %d has %d files: %s" % (rank, file, fen))
        side = fields[1].lower() if len(fields) > 1 else "w"
        if side not in ("w", "r", "b"):
            raise BadPosition("side %r: %s" % (side, fen))
        self.red_to_move = side != "b"

    @staticmethod
    def square(text):
        if len(text) != 2 or text[0] not in FILES or not text[1].isdigit():
            raise BadPosition("square %r" % text)
        return (FILES.index(text[0]), int(text[1]))

    def play(self, move):
        """Moves the piece of `move` (such as h2e2); returns the captured piece or None."""
        if not re.fullmatch(r"[a-i]\d[a-i]\d", move):
            raise BadPosition("move %r" % move)
        source, target = self.square(move[:2]), self.square(move[2:])
        piece = self.squares.get(source)
        if piece is None:
            raise BadPosition("%s moves from an empty square" % move)
        if piece.isupper() != self.red_to_move:
            raise BadPosition("%s moves a piece of the side not to move" % move)
        captured = self.squares.get(target)
        if captured is not None and captured.isupper() == piece.isupper():
            raise BadPosition("%s captures its own piece" % move)
        del self.squares[source]
        self.squares[target] = piece
        self.red_to_move = not self.red_to_move
        return captured

    def fen(self):
        rows = []
        for rank in range(9, -1, -1):
            row, empty = "", 0
            for file in range(9):
                piece = self.squares.get((file, rank))
                if piece is None:
                    empty += 1
                    continue
                if empty:
                    row += str(empty)
                    empty = 0
                row += piece
            rows.append(row + (str(empty) if empty else ""))
        return "/".join(rows) + (" w" if self.red_to_move else " b")


def position_of(command, drop_last=False):
    """The board and side after a UCCI `position` command's arguments (without
    its last move when `drop_last`), and the command's moves."""
    words = command.split()
    if not words:
        raise BadPosition("empty position command")
    if words[0] == "startpos":
        board, rest = Board(), words[1:]
    elif words[0] == "fen":
        end = words.index("moves") if "moves" in words else len(words)
        board, rest = Board(" ".join(words[1:end])), words[end:]
    else:
        raise BadPosition("position %s" % command)
    if rest and rest[0] != "moves":
        raise BadPosition("position %s" % command)
    moves = rest[1:]
    if drop_last:
        if not moves:
            raise BadPosition("a pondering search without the move it ponders on")
        moves = moves[:-1]
    for move in moves:
        board.play(move)
    return board, moves


def read_text(path):
    with open(path, encoding="utf-8", errors="replace") as file:
        return file.read()


# --- XBoard's PGN -----------------------------------------------------------

SAN = re.compile(r"([KAEBHNRCP]?)([a-i]?)(\d?)(x?)([a-i])(\d)[+#]?")


def read_pgn(path):
    games = []
    if not os.path.exists(path):
        return games
    text = read_text(path)
    for chunk in re.split(r"\n(?=\[Event )", "\n" + text):
        if not chunk.strip():
            continue
        tags = dict(re.findall(r'^\[(\w+) "(.*)"\]', chunk, re.M))
        body = re.sub(r"^\[.*\]$", "", chunk, flags=re.M).strip()
        ending = re.search(r"(?:\{([^}]*)\}\s*)?(1-0|0-1|1/2-1/2|\*)\s*$", body)
        comment = (ending.group(1) or "").strip() if ending else ""
        result = ending.group(2) if ending else tags.get("Result", "*")
        moves = re.sub(r"\{[^}]*\}|\([^)]*\)|\$\d+", " ", body[: ending.start()] if ending else body)
        sans = [word for word in moves.split() if not re.fullmatch(r"\d+\.+", word)]
        sans = [re.sub(r"^\d+\.+", "", word) for word in sans]
        games.append({"tags": tags, "result": result, "comment": comment, "sans": sans})
    return games


def check_san(board, move, san):
    """Why the coordinate move `move` is not the PGN's `san` on `board`, or None."""
    found = SAN.fullmatch(san)
    if not found:
        return "cannot read %r" % san
    letter, file, rank, capture, to_file, to_rank = found.groups()
    source, target = Board.square(move[:2]), Board.square(move[2:])
    piece = board.squares.get(source, "?").lower()
    if SAN_PIECE.get(letter or "P") != piece:
        return "%s moves %r, the PGN says %s" % (move, piece, san)
    if target != (FILES.index(to_file), int(to_rank)):
        return "%s does not go where %s goes" % (move, san)
    if (file and FILES.index(file) != source[0]) or (rank and int(rank) != source[1]):
        return "%s does not start where %s starts" % (move, san)
    if bool(capture) != (target in board.squares):
        return "%s and %s disagree on a capture" % (move, san)
    return None


# --- XBoard's debug log -----------------------------------------------------

LINE = re.compile(r"^(\d+) ([<>])(first|second) ?: ?(.*)$")
USERMOVE = re.compile(r"usermove\s+(?:\d+ [<>](?:first|second) ?: ?)?(\S+)")
GAME_ENDS = re.compile(r"^GameEnds\((-?\d+), (.*), (\d+)\)$")
# Replies that UCCI allows an engine; anything else zelka prints is a stray line.
UCCI_REPLIES = ("info", "bestmove", "nobestmove", "id", "option", "ucciok", "readyok", "bye",
                "copyprotection", "pophash", "protocol")
# The same for UCI ("protocol" is the first line, before the protocol is chosen).
UCI_REPLIES = ("info", "bestmove", "id", "option", "uciok", "readyok", "copyprotection", "registration",
               "protocol")
# How the adapter writes a position it sends: UCCI's and UCI's "position ...",
# or the cyclone dialect's bare "fen ..." and "startpos ...".
POSITION_SENT = re.compile(r"^# (?:position )?((?:fen|startpos)\b.*)$")
COMPLAINT = re.compile(r"unknown|error|invalid|illegal|unexpected", re.I)
# XBoard's own words about a move from its first engine that it cannot use.
XBOARD_COMPLAINT = re.compile(r"Ignoring (move out of turn by|extra move from) first\b")


def split_games(path):
    """The debug log cut into games: [(number of the first line, lines)].

    A game's part runs from XBoard's reset before it (where the engines are
    started) to the reset after its end."""
    games, current, first, ended = [], [], 1, False
    for number, line in enumerate(read_text(path).split("\n"), 1):
        if ended and line.startswith("Reset("):
            games.append((first, current))
            current, first, ended = [], number, False
        current.append(line)
        found = GAME_ENDS.match(line)
        if found and found.group(2) != "(null)":
            ended = True
    if ended or any(line.startswith("New game") for line in current):
        games.append((first, current))
    return games


class GameLog:
    """What one game's part of the debug log says about zelka and the adapter."""

    def __init__(self, first, lines):
        self.first = first        # the number in the log of lines[0]
        self.lines = lines
        self.moves = []           # every move XBoard passed on, in order
        # The adapter's searches: (moves XBoard had passed on by then, the
        # position command's arguments, the move pondered on or None, the go
        # command, the index of the position line).
        self.positions = []
        self.clock = None         # XBoard's last "time" for zelka, in centiseconds
        # zelka's turns, in ms: (on XBoard's clock, before the adapter started
        # or went on with the search, zelka's own search).
        self.turns = []
        self.odd_go = []          # go commands with a clock below zero
        self.protocol = []        # zelka's breaches of the protocol
        self.stray = []           # lines zelka printed that its protocol does not have
        replies = UCCI_REPLIES    # UCI's once zelka says "uciok"
        self.crash = []
        self.last_go = None
        self.end_line = None
        pending = None            # a position the adapter sent, waiting for its go
        ponder_move = None
        pondering = False
        turn = search = answer = None
        stopping = False
        for number, line in enumerate(lines):
            if line.startswith("GameEnds(") and "(null)" not in line and self.end_line is None:
                self.end_line = number
            found = LINE.match(line)
            if not found:
                if self.end_line is None and XBOARD_COMPLAINT.match(line):
                    self.protocol.append("XBoard: %s" % line.strip())
                continue
            stamp, direction, engine, body = found.groups()
            stamp = int(stamp)
            if direction == ">":
                move = USERMOVE.match(body)
                if move:
                    self.moves.append(move.group(1))
                if engine == "first" and (move or body == "go"):
                    # XBoard starts zelka's clock.
                    turn, search, answer = stamp, None, None
                elif engine == "first" and re.fullmatch(r"time -?\d+", body):
                    self.clock = (int(body.split()[1]), number)
                continue
            if engine != "first":
                continue
            sent = POSITION_SENT.match(body)
            if sent:
                pending = (len(self.moves), sent.group(1))
                ponder_move = None
            elif body.startswith("# ponder on "):
                ponder_move = body.split()[-1]
            elif body.startswith("# go"):
                go = body[2:].strip()
                self.last_go = (stamp, go, number, self.clock)
                pondering = " ponder" in go
                if turn is not None and search is None and not pondering:
                    search = stamp
                if re.search(r"time -\d", go):
                    self.odd_go.append(go)
                if pending:
                    self.positions.append(pending + (ponder_move if pondering else None, go, number))
                    pending = None
            elif body.startswith("# ponderhit") or body.startswith("# stop"):
                stopping = body.startswith("# stop")
                if turn is not None and search is None and not stopping:
                    search = stamp
                pondering = False
            elif body.startswith("move ") and turn is not None:
                if search is not None and answer is not None:
                    self.turns.append((stamp - turn, search - turn, answer - search))
                turn = None
            elif body.startswith("# engine said: "):
                said = body[len("# engine said: "):].strip()
                word = said.split()[0] if said else ""
                if word == "bestmove" and pondering:
                    self.protocol.append("bestmove while pondering, before ponderhit or stop: %r" % said)
                    pondering = False
                elif word == "bestmove" and stopping:
                    stopping = False
                elif word == "bestmove" and search is not None:
                    answer = stamp
                elif word == "uciok":
                    replies = UCI_REPLIES
                elif word not in replies:
                    if COMPLAINT.search(said):
                        self.protocol.append("zelka answered %r" % said)
                    elif said:
                        self.stray.append(said)
            elif "UCI violation" in body:
                self.protocol.append("the adapter reports %r" % body.strip())
            elif body.startswith("# EOF") or "died on me" in body:
                self.crash.append(body.strip())

    def adapter_faults(self, history):
        """Positions the adapter sent zelka that are not the game's.

        `history` holds the game's FEN (board and side) after each ply. A
        search is to start from the game's position when the adapter sent
        it; a pondering search from the position after zelka's move and the
        move it ponders on. The adapter may print a pondering search before
        the zelka move it relays, so XBoard may not have that move yet.
        """
        faults = []
        for known, text, ponder_move, go, number in self.positions:
            where = "log line %d" % (self.first + number)
            try:
                sent = position_of(text)[0].fen()
                if " ponder" not in go:
                    expected = history[known:known + 1]
                elif ponder_move:
                    expected = []
                    for base in history[known:known + 2]:
                        board = Board(base)
                        try:
                            board.play(ponder_move)
                        except BadPosition:
                            continue
                        expected.append(board.fen())
                else:
                    # Without the adapter's ponder line, the position's last
                    # move is the one pondered on.
                    sent = position_of(text, drop_last=True)[0].fen()
                    expected = history[known:known + 2]
            except BadPosition as error:
                faults.append("%s: the adapter sent 'position %s' for '%s' (%s)" % (where, text, go, error))
                continue
            if sent not in expected:
                faults.append("%s: the adapter sent 'position %s' (%s) for '%s', the game is at %s after %d plies"
                              % (where, text, sent, go, history[min(known, len(history) - 1)], known))
        return faults


# --- Judging ----------------------------------------------------------------

TIME = re.compile(r"on time|flag fell|out of time", re.I)
ILLEGAL = re.compile(r"illegal|invalid move|forfeit", re.I)
CRASH = re.compile(r"exit|crash|died|disconnect|terminat|unexpected|stall|connection", re.I)
PROTOCOL = re.compile(r"false .*claim|claim", re.I)
CHESS = re.compile(r"mate|resign|perpetual|chas|repetition|bare king|king destroyed|insufficient|"
                   r"50.move|long game|draw|wins$", re.I)

LOSS_KINDS = ("chess", "time", "illegal move", "crash", "protocol", "unexplained")


def loss_kind(comment):
    for kind, pattern in (("time", TIME), ("illegal move", ILLEGAL), ("crash", CRASH),
                          ("protocol", PROTOCOL), ("chess", CHESS)):
        if pattern.search(comment):
            return kind
    return "unexplained"


def excerpt(log, count=6):
    """The adapter's last go and what zelka said after it, for a failed game."""
    if not log.last_go:
        return []
    stamp, go, number, clock = log.last_go
    out = []
    if log.turns:
        charged = sum(turn[0] for turn in log.turns)
        held = sum(turn[1] for turn in log.turns)
        out.append("    zelka's %d moves took %.2f s on XBoard's clock: %.2f s before the adapter passed the "
                   "move on (%d ms at most), %.2f s of zelka's own search"
                   % (len(log.turns), charged / 1000, held / 1000, max(turn[1] for turn in log.turns),
                      sum(turn[2] for turn in log.turns) / 1000))
    out += ["    the adapter's last search, at %d ms (log line %d): %s" % (stamp, log.first + number, go)]
    if clock:
        out.append("    zelka's clock as XBoard last sent it: %d.%02d s (log line %d)"
                   % (clock[0] // 100, clock[0] % 100, log.first + clock[1]))
    said = []
    for line in log.lines[number + 1:]:
        found = LINE.match(line)
        if found and found.group(3) == "first" and found.group(4).startswith("# engine said: "):
            said.append("%s ms: %s" % (found.group(1), found.group(4)[len("# engine said: "):]))
        elif found and found.group(2) == ">" and found.group(3) == "first":
            said.append("%s ms: XBoard sent %s" % (found.group(1), found.group(4)))
        if line.startswith("GameEnds("):
            said.append(line)
            break
    if len(said) > count:
        said = said[:2] + ["..."] + said[-(count - 3):]
    return out + ["    " + item for item in said]


def judge(folder, report, totals=None):
    """Judges one match folder; returns a list of (kind, failed) per game.

    `totals`, when given, gathers over all games: "turns", zelka's turns
    (see GameLog), "stray", a count of each line zelka printed that UCCI
    does not have, with its numbers written N, and "odd_go", the go commands
    with a clock below zero."""
    name = os.path.basename(os.path.normpath(folder))
    pgn = read_pgn(os.path.join(folder, "games.pgn"))
    log_path = os.path.join(folder, "debug.log")
    logs = [GameLog(first, lines) for first, lines in split_games(log_path)] if os.path.exists(log_path) else []
    expected_path = os.path.join(folder, "expected")
    expected = int(read_text(expected_path).split()[0]) if os.path.exists(expected_path) else len(pgn)
    outcomes = []
    for index in range(max(expected, len(pgn))):
        label = "%s game %d" % (name, index + 1)
        if index >= len(pgn):
            report("%s: MISSING (XBoard saved no record of it; see %s)" % (label, log_path))
            outcomes.append(("missing", True))
            continue
        game = pgn[index]
        white, black = game["tags"].get("White", "?"), game["tags"].get("Black", "?")
        zelka_red = "zelka" in white.lower()
        if not zelka_red and "zelka" not in black.lower():
            report("%s: zelka plays neither side (%s vs %s)" % (label, white, black))
            outcomes.append(("unreadable", True))
            continue
        line = "%s: %s - %s %s {%s}" % (label, white, black, game["result"], game["comment"])
        log = logs[index] if index < len(logs) else None
        problems, notes = [], []
        if log and totals is not None:
            totals["turns"] += log.turns
            totals["odd_go"] += log.odd_go
            for said in log.stray:
                key = re.sub(r"\d+", "N", said)
                totals["stray"][key] = totals["stray"].get(key, 0) + 1

        # The record: XBoard's moves from the log, replayed and checked
        # against the PGN, give the game's position after every ply.
        history = [Board().fen()]
        if log is None:
            problems.append("no part of the debug log belongs to this game")
        else:
            board = Board()
            if len(log.moves) != len(game["sans"]):
                problems.append("the log has %d moves, the PGN %d" % (len(log.moves), len(game["sans"])))
            try:
                for ply, move in enumerate(log.moves):
                    if ply < len(game["sans"]):
                        why = check_san(board, move, game["sans"][ply])
                        if why:
                            problems.append("ply %d: %s" % (ply + 1, why))
                            break
                    board.play(move)
                    history.append(board.fen())
            except BadPosition as error:
                problems.append("the game's moves do not replay: %s" % error)

        adapter = log.adapter_faults(history) if log and not problems else []
        result = game["result"]
        won = (result == "1-0") == zelka_red and result in ("1-0", "0-1")
        if result == "*":
            kind = "unfinished"
        elif result == "1/2-1/2":
            kind = "draw"
        elif won:
            kind = "win"
        else:
            kind = loss_kind(game["comment"])
            if log and log.crash:
                # The adapter outlives zelka, so XBoard only sees the clock run out.
                kind = "crash"
        failed = kind in ("unfinished",) + LOSS_KINDS[1:]
        if adapter:
            # Whatever followed a wrong position is not zelka's doing.
            if kind not in ("win", "draw"):
                kind = "adapter fault"
            failed = False
            notes += ["adapter fault: " + fault for fault in adapter[:3]]
        elif log:
            if log.protocol:
                failed = True
                # One entry for complaints that differ only in a number.
                counts, seen = {}, {}
                for fault in log.protocol:
                    key = re.sub(r"\d+", "N", fault)
                    counts[key] = counts.get(key, 0) + 1
                    seen.setdefault(key, set()).add(fault)
                problems += ["protocol: %s%s" % (key if len(seen[key]) > 1 else next(iter(seen[key])),
                                                 " (%d times)" % times if times > 1 else "")
                             for key, times in list(counts.items())[:4]]
                if len(counts) > 4:
                    problems.append("protocol: %d other complaints" % (len(counts) - 4))
            notes += ["the adapter reports: " + item for item in log.crash[:2]]
        if problems:
            failed = True
        verdict = {"win": "zelka won", "draw": "draw", "chess": "zelka lost the game",
                   "adapter fault": "ADAPTER FAULT, not counted against zelka",
                   "unfinished": "UNFINISHED"}.get(kind, "zelka LOST BY %s" % kind.upper())
        report("%s: %s%s" % (line, verdict, ", FAILED" if failed else ""))
        for item in problems + notes:
            report("    " + item)
        if failed and log:
            for item in excerpt(log):
                report(item)
        outcomes.append((kind, failed))
    return outcomes


def main(folders):
    if not folders:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    outcomes, totals = [], {"turns": [], "stray": {}, "odd_go": []}
    for folder in folders:
        outcomes += judge(folder, lambda text: print("frontend: " + text), totals)
    turns, stray, odd_go = totals["turns"], totals["stray"], totals["odd_go"]
    if odd_go:
        print("frontend: the adapter sent %d searches with a clock below zero, such as '%s'" % (len(odd_go), odd_go[0]))
    if stray:
        common = sorted(stray.items(), key=lambda item: -item[1])
        print("frontend: zelka printed %d lines that their protocol does not have: %s"
              % (sum(stray.values()), ", ".join("%r %d times" % item for item in common[:6])))
    if turns:
        delays = sorted(turn[1] for turn in turns)
        print("frontend: the adapter passed XBoard's move on to zelka after %d ms in the median, %d ms at most "
              "(%d moves); zelka's search took %d ms in the median"
              % (delays[len(delays) // 2], delays[-1], len(delays), sorted(turn[2] for turn in turns)[len(turns) // 2]))
    count = lambda kind: sum(1 for k, _ in outcomes if k == kind)
    losses = [k for k, _ in outcomes if k in LOSS_KINDS]
    by_kind = ", ".join("%s %d" % (kind, losses.count(kind)) for kind in LOSS_KINDS if losses.count(kind))
    print("frontend: score of zelka in %d games: %d wins, %d draws, %d losses%s"
          % (len(outcomes), count("win"), count("draw"), len(losses), " (%s)" % by_kind if by_kind else ""))
    others = [(kind, count(kind)) for kind in ("adapter fault", "unfinished", "missing", "unreadable") if count(kind)]
    # Games zelka won, drew or lost at chess that failed all the same: a
    # protocol breach, or a record that cannot be read.
    breaches = sum(1 for kind, bad in outcomes if bad and kind in ("win", "draw", "chess"))
    if breaches:
        others.append(("failed games that zelka did not lose by forfeit", breaches))
    if others:
        print("frontend: besides: " + ", ".join("%s %d" % item for item in others))
    failed = sum(1 for _, bad in outcomes if bad)
    if failed:
        print("frontend: %d of %d games FAILED" % (failed, len(outcomes)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
