#!/usr/bin/env python3
"""Tests of check_games.py on small recorded matches in fixtures/, written in
the form of XBoard's PGN and debug log (with the adapter's debug lines):

- clean: zelka wins one game and loses one at chess, pondering; once the
  adapter prints the pondering search before the move it relays.
- time: zelka gets "go time 0", thinks on and loses on time; the match's
  second game never came.
- adapter: the adapter sends zelka the start position with the opponent's
  opening pawn gone and red to move, and zelka's answer is illegal.
- ponder: zelka answers a pondering search with bestmove before ponderhit.
- crash: zelka dies in a search; the adapter says so, and XBoard, which
  only sees the adapter, calls zelka's flag.
- cyclone: the adapter game again with zelka as a UCI engine, the positions
  sent in the cyclone dialect ("fen ... r moves", no "position"), and a line
  UCI does not have.
"""

import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import check_games  # noqa: E402


def judge(folder):
    lines = []
    outcomes = check_games.judge(folder, lines.append)
    return outcomes, "\n".join(lines)


class LossKind(unittest.TestCase):
    def test_result_comments(self):
        table = [
            ("Black wins on time", "time"),
            ("White's flag fell", "time"),
            ("Xboard: Forfeit due to invalid move: h2e2 (h2e2) res=6", "illegal move"),
            ('Illegal move "h0h9" from first machine', "illegal move"),
            ("xboard exit", "crash"),
            ("zelka 0.2 (UXI2WB) crashed", "crash"),
            ("Error: first chess program (uci2wb) exited unexpectedly", "crash"),
            ("False win claim: '1-0'", "protocol"),
            ("Xboard adjudication: Checkmate", "chess"),
            ("Black resigns", "chess"),
            ("Xboard adjudication: perpetual checking", "chess"),
            ("Xboard adjudication: perpetual chasing of h4", "chess"),
            ("Xboard adjudication: Bare king", "chess"),
            ("White mates", "chess"),
            ("", "unexplained"),
            ("Something new", "unexplained"),
        ]
        for comment, kind in table:
            with self.subTest(comment=comment):
                self.assertEqual(check_games.loss_kind(comment), kind)


class Fixtures(unittest.TestCase):
    def test_verdicts(self):
        table = [
            ("clean", [("win", False), ("chess", False)], []),
            ("time", [("time", True), ("missing", True)], ["go time 0", "0.60 s"]),
            ("adapter", [("adapter fault", False)], ["P3P1P1P/1C5C1/9/RNBAKABNR w", "after 1 plies"]),
            ("ponder", [("chess", True)], ["before ponderhit", "Engine moves during ponder"]),
            ("crash", [("crash", True)], ["died on me"]),
            ("cyclone", [("adapter fault", False)], ["P3P1P1P/1C5C1/9/RNBAKABNR w", "after 1 plies"]),
        ]
        for name, outcomes, words in table:
            with self.subTest(fixture=name):
                got, text = judge(os.path.join(HERE, "fixtures", name))
                self.assertEqual(got, outcomes, text)
                for word in words:
                    self.assertIn(word, text)

    def test_lines_outside_the_protocol_are_counted_by_its_replies(self):
        totals = {"turns": [], "stray": {}, "odd_go": []}
        check_games.judge(os.path.join(HERE, "fixtures", "cyclone"), lambda text: None, totals)
        self.assertEqual(totals["stray"], {"stop for depth limit": 1})

    def test_a_record_that_is_not_the_pgn_fails(self):
        # The adapter's positions are judged against the moves of the log, so
        # those must be the PGN's: here the PGN's fourth move goes elsewhere.
        with tempfile.TemporaryDirectory() as folder:
            copy = os.path.join(folder, "clean")
            shutil.copytree(os.path.join(HERE, "fixtures", "clean"), copy)
            path = os.path.join(copy, "games.pgn")
            with open(path) as file:
                text = file.read()
            with open(path, "w") as file:
                file.write(text.replace("Cb3", "Cb4", 1))
            got, report = judge(copy)
            self.assertEqual(got, [("win", True), ("chess", False)], report)
            self.assertIn("ply 4: b7b3 does not go where Cb4 goes", report)


class Positions(unittest.TestCase):
    def test_position_commands(self):
        after_capture = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w"
        table = [
            ("startpos", after_capture),
            ("startpos moves h2e2", "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C4/9/RNBAKABNR b"),
            ("fen %s - - 0 1 moves h2h9" % after_capture, "rnbakabCr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C7/9/RNBAKABNR b"),
        ]
        for command, fen in table:
            with self.subTest(command=command):
                self.assertEqual(check_games.position_of(command)[0].fen(), fen)
        for command in ("fen 9/9 w moves", "startpos moves h3h4", "startpos moves h9h8", "startpos h2e2"):
            with self.subTest(command=command):
                with self.assertRaises(check_games.BadPosition):
                    check_games.position_of(command)


if __name__ == "__main__":
    unittest.main(verbosity=1)
