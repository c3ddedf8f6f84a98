/*
 * Finds legal moves by generating candidates from each piece's pattern, then making each one,
 * testing the Kings and taking it back. PlayRandomMoves draws from that list and leaves its moves
 * on the position. The position passed in is changed during the search but restored before the
 * list is returned.
 */
#include "random_moves.h"

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/tables.h"

namespace {

constexpr int Directions[4] = {-16, -1, +1, +16};

void AddIfTarget(const Position& pos, int from, int to, std::vector<Move>& moves) {
  const int target = pos.board[to];
  if (target && (SlotSide(target) == static_cast<int>(pos.sideToMove) || SlotType(target) == King)) return;
  moves.push_back(CreateMove(from, to));
}

void AddPieceMoves(const Position& pos, int from, std::vector<Move>& moves) {
  const int slot = pos.board[from], side = SlotSide(slot);
  switch (SlotType(slot)) {
    case Rook:
    case Cannon:
      for (int direction : Directions) {
        int to = from + direction;
        for (; OnBoard[to] && !pos.board[to]; to += direction) AddIfTarget(pos, from, to, moves);
        // A Rook captures the first piece it meets, a Cannon the second. From h2 in the starting
        // position the Cannon slides to h6, skips the screen on h7, passes h8 and takes the Knight
        // on h9.
        if (SlotType(slot) == Cannon && OnBoard[to]) {  // jump the screen
          to += direction;
          while (OnBoard[to] && !pos.board[to]) to += direction;
        }
        if (OnBoard[to]) AddIfTarget(pos, from, to, moves);
      }
      break;
    case Knight:
      for (int n = 0; KnightMoves[from][n]; ++n)
        if (!pos.board[KnightLegs[from][n]]) AddIfTarget(pos, from, KnightMoves[from][n], moves);
      break;
    case King:
      for (const std::uint8_t* to = KingMoves[from]; *to; ++to) AddIfTarget(pos, from, *to, moves);
      break;
    case Advisor:
      for (const std::uint8_t* to = AdvisorMoves[from]; *to; ++to) AddIfTarget(pos, from, *to, moves);
      break;
    case Bishop:
      // The midpoint is the square jumped over, which must be empty: from c0 (0xC5) to e2 (0xA7)
      // it is d1 (0xB6).
      for (const std::uint8_t* to = BishopMoves[from]; *to; ++to)
        if (!pos.board[(from + *to) / 2]) AddIfTarget(pos, from, *to, moves);
      break;
    case Pawn:
      for (const std::uint8_t* to = PawnMoves[side][from]; *to; ++to) AddIfTarget(pos, from, *to, moves);
      break;
  }
}

}  // namespace

std::vector<Move> LegalMovesForTests(Position& pos) {
  std::vector<Move> candidates, legal;
  for (int sq = 0; sq < 256; ++sq)
    if (pos.board[sq] && SlotSide(pos.board[sq]) == static_cast<int>(pos.sideToMove))
      AddPieceMoves(pos, sq, candidates);
  for (Move move : candidates) {
    UndoRecord undo;
    MakeMove(pos, move, undo);
    // MakeMove has already passed the turn, so sideToMove is now the opponent, the side whose
    // attacks matter here.
    if (!IsAttacked(pos, static_cast<int>(pos.sideToMove)) && !FirstOnFile(pos, KingSquare(pos, Red), KingSquare(pos, Black)))
      legal.push_back(move);
    UnmakeMove(pos, move, undo);
  }
  return legal;
}

void PlayRandomMoves(Position& pos, int plies, std::mt19937& random) {
  for (int ply = 0; ply < plies; ++ply) {
    const std::vector<Move> moves = LegalMovesForTests(pos);
    // Also keeps the modulo below from dividing by zero.
    if (moves.empty()) return;
    UndoRecord undo;
    MakeMove(pos, moves[random() % moves.size()], undo);
  }
}
