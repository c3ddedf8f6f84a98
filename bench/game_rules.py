"""When a refereed game ends, judged on the positions the referee shows, one
after each ply (a Look: the legal moves, the FEN, whether the side to move is
in check, so whether the last move gave check).

  - The side to move with no legal move has lost (mate or stalemate).
  - The third time a position (board and side to move) stands: a draw,
    unless one side gave check with every one of its moves since the first
    time; that side loses (perpetual check). If both did, a draw.
  - 120 plies without a capture: a draw.
  - 300 plies from the start position: a draw.
A move the referee does not list loses; the runner judges that itself."""

QUIET_PLY_DRAW = 120
PLY_LIMIT = 300


def plies_of(fen):
    """The plies from the start position to a FEN, from its move number."""
    fields = fen.split()
    return 2 * (int(fields[5]) - 1) + (fields[1] == "b") if len(fields) >= 6 else 0


class Rules:
    def __init__(self):
        self.keys = []     # board and side of every position of the game
        self.checks = []   # whether the move into that position gave check
        self.pieces = None
        self.quiet = 0
        self.start_ply = None

    def verdict(self, look):
        """(red's score, reason) once the game is over with `look`, else None."""
        if self.start_ply is None:
            self.start_ply = plies_of(look.fen)
        pieces = sum(c.isalpha() for c in look.fen.split()[0])
        self.quiet = self.quiet + 1 if pieces == self.pieces else 0
        self.pieces = pieces
        self.keys.append(look.key)
        self.checks.append(look.in_check)
        red_to_move = look.red_to_move
        if not look.legal:
            return (0.0 if red_to_move else 1.0), ("red" if red_to_move else "black") + " has no legal move"
        if self.keys.count(look.key) >= 3:
            return self.repetition(red_to_move)
        if self.quiet >= QUIET_PLY_DRAW:
            return 0.5, f"{QUIET_PLY_DRAW} plies without a capture"
        if self.start_ply + len(self.keys) - 1 >= PLY_LIMIT:
            return 0.5, f"{PLY_LIMIT} plies"
        return None

    def repetition(self, red_to_move):
        first = self.keys.index(self.keys[-1])
        # The moves into positions first+1 .. last; the last was made by the
        # side not to move now, and the sides alternate going back.
        moves = self.checks[first + 1:]
        by_last_mover = moves[::-1][0::2]
        by_side_to_move = moves[::-1][1::2]
        last_mover_is_red = not red_to_move
        red_checks = all(by_last_mover) if last_mover_is_red else all(by_side_to_move)
        black_checks = all(by_side_to_move) if last_mover_is_red else all(by_last_mover)
        if red_checks and not black_checks:
            return 0.0, "red checks perpetually"
        if black_checks and not red_checks:
            return 1.0, "black checks perpetually"
        return 0.5, "threefold repetition"
