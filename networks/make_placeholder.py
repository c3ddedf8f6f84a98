#!/usr/bin/env python3
"""Writes the placeholder network, networks/zelka.nnue, until a trained one
takes its place: the layout of src/eval/network/layout.h, from a fixed seed.

It is no trained network. Fourteen hidden units sum the pieces of each type
and side with their values and placement bonuses (read from
src/eval/psqt.cpp), and the side to move's half of the output weighs them so
that the placeholder scores about what the classic evaluation's material
sums score; the other units carry small random weights, so that every input
and both halves of the output take part. It loads, evaluates and lets the
strong style play while the trainer has nothing to give.

    python3 networks/make_placeholder.py [--seed 36] [--output networks/zelka.nnue]
"""

import argparse
import os
import random
import re
import struct
import zlib

POINTS, TYPES, HIDDEN = 90, 7, 256
INPUTS = 2 * TYPES * POINTS
INPUT_QUANTUM, OUTPUT_QUANTUM, OUTPUT_SCALE = 255, 64, 400
VERSION = 1
# By type 1..7: Rook, Cannon, Knight, King, Advisor, Bishop, Pawn.
PIECE_VALUES = [200, 96, 88, 0, 30, 30, 9]
MOST_PIECES = [2, 2, 2, 1, 2, 2, 5]
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "eval", "psqt.cpp")


def placement_tables():
    """Red's placement bonus of each type by view point (rank 0 red's back rank)."""
    text = open(SOURCE).read()
    body = text[text.index("RedPlacement[8 * 256] = {"):]
    body = body[body.index("{") + 1:body.index("};")]
    body = re.sub(r"//[^\n]*", "", body)
    values = [int(v) for v in body.replace(",", " ").split()]
    assert len(values) == 8 * 256
    tables = []
    for kind in range(1, 8):
        tables.append([values[kind * 256 + (12 - point // 9) * 16 + point % 9 + 3] for point in range(POINTS)])
    return tables


def clamp16(value):
    return max(-32768, min(32767, int(round(value))))


def build(seed):
    rng = random.Random(seed)
    bonus = placement_tables()
    w1 = [[0] * HIDDEN for _ in range(INPUTS)]
    b1 = [0.0] * HIDDEN
    w2 = [0.0] * (2 * HIDDEN)
    b2 = 0.0
    for theirs in range(2):
        for kind in range(TYPES):
            unit = theirs * TYPES + kind
            # The other side's pieces stand on the board turned half round.
            worth = [PIECE_VALUES[kind] + bonus[kind][89 - p if theirs else p] for p in range(POINTS)]
            low = MOST_PIECES[kind] * min(0, min(worth))
            high = MOST_PIECES[kind] * max(0, max(worth))
            # A scale whose output weight is a whole number of quanta.
            scale = -(-(high - low) // 25) * 25 or 25
            for point in range(POINTS):
                w1[(theirs * TYPES + kind) * POINTS + point][unit] = clamp16(worth[point] / scale * INPUT_QUANTUM)
            b1[unit] = -low / scale
            w2[unit] = (-1 if theirs else 1) * scale / OUTPUT_SCALE
            b2 -= w2[unit] * b1[unit]
    for unit in range(2 * TYPES, HIDDEN):
        b1[unit] = 0.5
        for row in w1:
            row[unit] = clamp16(rng.gauss(0.0, 0.02) * INPUT_QUANTUM)
        w2[unit] = rng.gauss(0.0, 0.0005)
        w2[HIDDEN + unit] = rng.gauss(0.0, 0.0005)
    return (w1, [clamp16(b * INPUT_QUANTUM) for b in b1], [clamp16(w * OUTPUT_QUANTUM) for w in w2],
            int(round(b2 * INPUT_QUANTUM * OUTPUT_QUANTUM)))


def serialize(w1, b1, w2, b2):
    data = bytearray(b"ZKNN")
    data += struct.pack("<III", VERSION, INPUTS, HIDDEN)
    for row in w1:
        data += struct.pack("<%dh" % HIDDEN, *row)
    data += struct.pack("<%dh" % HIDDEN, *b1)
    data += struct.pack("<%dh" % (2 * HIDDEN), *w2)
    data += struct.pack("<i", b2)
    data += struct.pack("<I", zlib.crc32(bytes(data)) & 0xFFFFFFFF)
    return bytes(data)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seed", type=int, default=36)
    parser.add_argument("--output", default="networks/zelka.nnue")
    args = parser.parse_args()
    with open(args.output, "wb") as out:
        out.write(serialize(*build(args.seed)))


if __name__ == "__main__":
    main()
