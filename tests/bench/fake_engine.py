#!/usr/bin/env python3
"""A scripted engine for the tests of bench/match.py. It speaks UCCI or UCI
(whichever handshake it gets) and takes three options:
  Moves  the moves of the game, by ply from the position's FEN: after a
         "position ... moves" of k moves it answers the k-th (from 0), and
         "bestmove (none)" past the end
  Delay  milliseconds to wait before each answer (an engine that answers late)
  Score  the score it reports for the side to move, in an "info" line
  Log    a file that gets every "go" line it reads"""

import sys
import time

options = {"Moves": "", "Delay": "0", "Score": "", "Log": ""}
played = 0


def say(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


for line in sys.stdin:
    words = line.split()
    if not words:
        continue
    if words[0] in ("ucci", "uci"):
        say(words[0] + "ok")
    elif words[0] == "isready":
        say("readyok")
    elif words[:2] == ["setoption", "name"] and "value" in words:
        at = words.index("value")
        options[" ".join(words[2:at])] = " ".join(words[at + 1:])
    elif words[0] == "position":
        played = len(words) - words.index("moves") - 1 if "moves" in words else 0
    elif words[0] == "go":
        if options["Log"]:
            with open(options["Log"], "a", encoding="utf-8") as log:
                log.write(line)
        time.sleep(int(options["Delay"]) / 1000)
        if options["Score"]:
            say(f"info depth 1 score {options['Score']} pv")
        moves = options["Moves"].split()
        say(f"bestmove {moves[played]}" if played < len(moves) else "bestmove (none)")
    elif words[0] == "quit":
        break
