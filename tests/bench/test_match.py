#!/usr/bin/env python3
"""The strength lab's own tests: the statistics on tables worked out by hand,
the end of a game on short scripted games, the clock on a scripted engine
that answers late, and the merge of results files. The engines are
tests/bench/fake_engine.py, the referee a table of positions."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "bench"))
import match  # noqa: E402
import sprt  # noqa: E402
from referee import Look  # noqa: E402

FAKE = os.path.join(HERE, "fake_engine.py")


class Statistics(unittest.TestCase):
    def test_elo_and_interval(self):
        # [1,2,4,2,1]: mean 0.5, pair variance (2*.25^2... ) = 0.075 over 10
        # pairs; 1.96 sqrt(0.0075) = 0.1697, so 0.3303..0.6697: -122.8..+122.8.
        # [2,4,8,10,6]: 18.5/30 = 0.6167 (+82.6); E[x^2] = 13.875/30, so the
        # variance is 0.08222 and the margin 0.1026: 0.5141..0.7193.
        for pentanomial, elo, low, high in (([1, 2, 4, 2, 1], 0.0, -122.82, 122.82),
                                            ([2, 4, 8, 10, 6], 82.59, 9.77, 163.45),
                                            ([0, 0, 10, 0, 0], 0.0, 0.0, 0.0)):
            with self.subTest(pentanomial=pentanomial):
                got = sprt.elo_interval(pentanomial)
                for value, expected in zip(got, (elo, low, high)):
                    self.assertAlmostEqual(value, expected, places=1)

    def test_llr(self):
        # LLR = N (s1 - s0)(2s - s0 - s1) / (2 var); s0 = 0.5; s1 = 0.507195
        # for 5 Elo, 0.571463 for 50.
        for pentanomial, bounds, expected in (([1, 2, 4, 2, 1], (0, 5), -0.00345),
                                              ([2, 4, 8, 10, 6], (0, 5), 0.29683),
                                              ([2, 4, 8, 10, 6], (0, 50), 2.1103),
                                              ([20, 40, 80, 100, 60], (0, 5), 2.9683)):
            with self.subTest(pentanomial=pentanomial, bounds=bounds):
                self.assertAlmostEqual(sprt.llr(pentanomial, *bounds), expected, places=3)

    def test_verdict_at_the_bounds(self):
        self.assertAlmostEqual(sprt.llr_bounds()[1], 2.9444, places=4)
        for pentanomial, verdict in (([2, 4, 8, 10, 6], None), ([20, 40, 80, 100, 60], "H1"),
                                     ([60, 100, 80, 40, 20], "H0"), ([0, 0, 0, 0, 40], "H1"), ([0] * 5, None),
                                     # An LLR past the bound, but too few pairs to stop on.
                                     ([0, 0, 0, 1, 18], None)):
            with self.subTest(pentanomial=pentanomial):
                self.assertEqual(sprt.verdict(pentanomial, 0, 5), verdict)


def look(board, side="w", legal=(), check=False, move_number=1):
    return Look(set(legal), f"{board} {side} - - 0 {move_number}", check)


class ScriptedReferee:
    """The Look of each ply, in order: what Fairy-Stockfish would show."""

    def __init__(self, looks):
        self.looks = looks

    def look(self, fen, moves):
        return self.looks[len(moves)]


def cycle(checks_by_red, checks_by_black):
    """Four positions A B C D, then A again...: A is seen the third time at
    ply 8. Red moves a0a1 and b0b1 (into B and D), black a9a8 and b9b8."""
    boards = ["rA/k1", "rA/k2", "rA/k3", "rA/k4"]
    moves = ["a0a1", "a9a8", "b0b1", "b9b8"]
    looks = []
    for ply in range(9):
        into_by_red = ply % 2 == 1
        looks.append(look(boards[ply % 4], "b" if ply % 2 else "w", [moves[ply % 4]],
                          check=ply > 0 and (checks_by_red if into_by_red else checks_by_black)))
    return looks, (moves * 3)[:8]


def quiet_game(plies, capture_at=None, move_number=1):
    """Distinct positions; the piece count falls by one at `capture_at`."""
    looks = []
    for ply in range(plies + 1):
        board = ("rA" if capture_at is None or ply < capture_at else "r") + f"/{ply}"
        looks.append(look(board, "b" if ply % 2 else "w", ["a0a1"], move_number=move_number + ply // 2))
    return looks, ["a0a1"] * plies


def fake(moves, **options):
    text = ",".join([f"Moves={' '.join(moves)}"] + [f"{name}={value}" for name, value in options.items()])
    return f"zelka:{FAKE}:{text}"


class EndOfGame(unittest.TestCase):
    def play(self, looks, red_moves, black_moves=None, limits=match.parse_limits(None, None, "1"), adjudicate=None,
             red_options=None, black_options=None):
        with tempfile.TemporaryDirectory() as folder:
            red = match.Engine(fake(red_moves, **(red_options or {})), None, folder)
            black = match.Engine(fake(black_moves or red_moves, **(black_options or {})), None, folder)
            try:
                return match.play(red, black, ScriptedReferee(looks), looks[0].fen, True, limits, adjudicate)
            finally:
                red.process.close()
                black.process.close()

    def test_the_ends(self):
        mate = [look("rA/1", legal=["a0a1"]), look("rA/2", "b")]
        cases = [
            ("mate", mate, ["a0a1"], 1.0, "black has no legal move", 1),
            ("an unlisted move", mate, ["a0a2"], 0.0, "red plays a0a2, not a legal move", 0),
            ("no move", mate, [], 0.0, "red plays no move, not a legal move", 0),
            ("perpetual check by red", *cycle(True, False), 0.0, "red checks perpetually", 8),
            ("perpetual check by black", *cycle(False, True), 1.0, "black checks perpetually", 8),
            ("both check", *cycle(True, True), 0.5, "threefold repetition", 8),
            ("repetition", *cycle(False, False), 0.5, "threefold repetition", 8),
            ("quiet plies", *quiet_game(120), 0.5, "120 plies without a capture", 120),
            ("a capture restarts the count", *quiet_game(140, capture_at=20), 0.5, "120 plies without a capture",
             140),
            ("ply limit from the move number", *quiet_game(30, move_number=140), 0.5, "300 plies", 22),
        ]
        for name, looks, moves, score, reason, plies in cases:
            with self.subTest(name):
                game = self.play(looks, moves)
                self.assertEqual((game.score, game.reason, len(game.moves)), (score, reason, plies))

    def test_adjudication(self):
        # Unjudged, the game goes on until red has no move left to play at ply 40.
        looks, moves = quiet_game(40)
        for adjudicate, red_score, black_score, score, plies in (((400, 3), "500", "-500", 1.0, 6),
                                                                 ((400, 3), "-500", "500", 0.0, 6),
                                                                 ((400, 3), "500", "500", 0.0, 40),
                                                                 ((400, 3), "300", "-500", 0.0, 40),
                                                                 (None, "500", "-500", 0.0, 40)):
            with self.subTest(adjudicate=adjudicate, red=red_score, black=black_score):
                game = self.play(looks, moves, adjudicate=adjudicate,
                                 red_options={"Score": red_score}, black_options={"Score": black_score})
                self.assertEqual((game.score, len(game.moves)), (score, plies))


class Limits(unittest.TestCase):
    def test_one_for_both_or_one_each(self):
        for tc, nodes, depth, expected in (("10+0.1", None, None, "tc 10+0.1"),
                                           ("10+0.1,5", None, None, "tc 10+0.1 / tc 5+0"),
                                           ("10+0.1", "5000", None, "nodes 5000"),
                                           ("10+0.1", None, "7,6", "depth 7 / depth 6")):
            with self.subTest(tc=tc, nodes=nodes, depth=depth):
                self.assertEqual(match.describe(match.parse_limits(tc, nodes, depth)), expected)
        first, second = match.parse_limits("10+0.1,5+0.05", None, None)
        self.assertEqual((first.base_ms, first.increment_ms, second.base_ms, second.increment_ms),
                         (10000, 100, 5000, 50))
        self.assertEqual(first.go([9000, 4000], [100, 50]), "go wtime 9000 btime 4000 winc 100 binc 50")

    def test_help_prints_the_usage(self):
        # The usage holds a percent sign, which argparse would read as a format.
        run = subprocess.run([sys.executable, os.path.join(HERE, "..", "..", "bench", "match.py"), "--help"],
                             capture_output=True, text=True, timeout=60)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertTrue(run.stdout.startswith("usage: bench/match.py FIRST SECOND"))
        self.assertIn("the 95% interval", run.stdout)


class Clock(EndOfGame):
    def test_a_late_answer_loses_on_time(self):
        looks, moves = quiet_game(10)
        game = self.play(looks, moves, limits=match.parse_limits("0.2+0", None, None), black_options={"Delay": 400})
        self.assertEqual(game.score, 1.0)
        self.assertRegex(game.reason, r"^black loses on time \(\d+ ms with \d+ ms on the clock\)$")
        self.assertEqual(len(game.moves), 1)

    def test_each_clock_is_charged_its_own_time_and_given_the_increment(self):
        looks, moves = quiet_game(4)
        with tempfile.TemporaryDirectory() as folder:
            log = os.path.join(folder, "go.txt")
            self.play(looks, moves, limits=match.parse_limits("1+0.1", None, None),
                      red_options={"Delay": 150, "Log": log}, black_options={"Log": log})
            with open(log, encoding="utf-8") as text:
                clocks = [[int(w) for w in line.split()[2::2]] for line in text]
        self.assertEqual(len(clocks), 5)
        self.assertEqual(clocks[0], [1000, 1000, 100, 100])
        for before, after in zip(clocks, clocks[1:]):
            self.assertEqual(after[2:], [100, 100])
        # Red took at least 150 ms a move and got 100 back; black, quick, gains.
        self.assertLessEqual(clocks[1][0], 950)
        self.assertGreater(clocks[1][0], 600)
        self.assertEqual(clocks[1][1], 1000)
        self.assertGreater(clocks[2][1], 1000)
        self.assertLess(clocks[3][0], clocks[1][0])


class Results(unittest.TestCase):
    def shard(self, folder, name, pentanomial, wdl, seed, limit="tc 10+0.1"):
        path = os.path.join(folder, name)
        data = {"first": "zelka:a", "second": "zelka:b", "limit": limit, "sprt": [0.0, 5.0],
                "pentanomial": pentanomial, "wdl": wdl, "reasons": {"threefold repetition": sum(wdl)},
                "game_seconds": 100.0, "referee_seconds": 5.0, "seeds": [seed]}
        with open(path, "w", encoding="utf-8") as out:
            json.dump(data, out)
        return path

    def test_merge_adds_up_the_shards(self):
        with tempfile.TemporaryDirectory() as folder:
            first = self.shard(folder, "a.json", [1, 2, 4, 2, 1], [8, 4, 8], 1)
            second = self.shard(folder, "b.json", [1, 2, 4, 8, 5], [20, 4, 16], 2)
            merged = os.path.join(folder, "all.json")
            match.merge([first, second], merged)
            with open(merged, encoding="utf-8") as text:
                data = json.load(text)
        self.assertEqual(data["pentanomial"], [2, 4, 8, 10, 6])
        self.assertEqual(data["wdl"], [28, 8, 24])
        self.assertEqual(data["reasons"], {"threefold repetition": 60})
        self.assertEqual((data["game_seconds"], data["seeds"]), (200.0, [1, 2]))

    def test_merge_refuses_another_test(self):
        with tempfile.TemporaryDirectory() as folder:
            first = self.shard(folder, "a.json", [1, 2, 4, 2, 1], [8, 4, 8], 1)
            other = self.shard(folder, "b.json", [1, 2, 4, 2, 1], [8, 4, 8], 2, limit="tc 5+0.05")
            with self.assertRaises(SystemExit):
                match.merge([first, other], None)

    def test_the_pgn_of_a_pair(self):
        # The first engine wins as red, then draws as black; black moves first.
        fen = "4k4/9/9/9/9/9/9/9/4A4/4K4 b - - 0 5"
        games = [match.Game(1.0, "black has no legal move", ["e9d9", "e1d2"]),
                 match.Game(0.5, "threefold repetition", ["e9d9"])]
        text = match.pgn_of_pair(games, fen, 6, ("zelka:new", "zelka:old"), match.parse_limits(None, None, "7,6"))
        first, second = text.split("\n\n[")
        for tag in ('[Round "7.1"]', '[Red "zelka:new"]', '[Black "zelka:old"]', '[Result "1-0"]',
                    f'[FEN "{fen}"]', '[TimeControl "depth 7 / depth 6"]'):
            self.assertIn(tag, first)
        self.assertTrue(first.endswith("\n\n5... e9d9 6. e1d2 {black has no legal move} 1-0"))
        for tag in ('[Round "7.2"]', '[Red "zelka:old"]', '[Black "zelka:new"]', '[Result "1/2-1/2"]',
                    '[TimeControl "depth 6 / depth 7"]'):
            self.assertIn(tag, second)

    def test_the_progress_line(self):
        tally = match.Tally({"first": "a", "second": "b", "limit": "depth 1", "sprt": [0.0, 5.0]})
        tally.pentanomial, tally.wdl = [2, 4, 8, 10, 6], [25, 17, 18]
        self.assertEqual(tally.line(), "games 60 +25 =17 -18 penta [2, 4, 8, 10, 6] Elo +82.6 +- 76.8 "
                                       "LLR +0.30 (-2.94, 2.94) [0.0, 5.0]")


if __name__ == "__main__":
    unittest.main()
