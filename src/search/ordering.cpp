#include "search/ordering.h"

#include <algorithm>
#include <iterator>

#include "movegen/evasions.h"
#include "movegen/generate.h"
#include "movegen/legality.h"

namespace {

// Scores that ScoreMoves gives besides the capture and history scores.
constexpr int HashMoveScore = 32766;
constexpr int FirstKillerScore = 4;
constexpr int SecondKillerScore = 3;

void Halve(std::uint16_t& value) { value = static_cast<std::uint16_t>((value + 1) >> 1); }

// The tried and cut-off counts of a move are halved together, so that their
// ratio, which decides the history reduction, survives.
void CountAndHalveTogether(std::uint16_t& counted, std::uint16_t& partner) {
  if (++counted >= HalvingLimit) {
    Halve(counted);
    Halve(partner);
  }
}

// A killer comes from another node of the same ply: hand it out only when it
// is a different move from the hash move and possible and legal here.
bool IsPlayableKiller(MovePicker& picker, Move killer) {
  return killer != NoMove && killer != picker.hashMove && IsPseudoLegal(killer, *picker.position) &&
         IsLegalMove(killer, *picker.position, picker.legality);
}

}  // namespace

void ClearOrderingTables(OrderingTables& tables) {
  std::fill(std::begin(tables.killers), std::end(tables.killers), KillerPair{NoMove, NoMove});
  std::fill(std::begin(tables.history), std::end(tables.history), 0);
  std::fill(std::begin(tables.tried), std::end(tables.tried), 1);
  std::fill(std::begin(tables.cutoffs), std::end(tables.cutoffs), 1);
}

void ScoreMoves(const OrderingTables& tables, MoveList& list, const Position& pos, int ply, Move hashMove) {
  if (list.count < 2) return;
  const KillerPair killers = tables.killers[ply];
  for (int i = 0; i < list.count; ++i) {
    const Move move = list.moves[i];
    int score;
    if (move == hashMove)
      score = HashMoveScore;
    else if (pos.board[ToSquare(move)] != 0)
      score = CaptureOrderScore(list.scores[i]);
    else if (move == killers.first)
      score = FirstKillerScore;
    else if (move == killers.second)
      score = SecondKillerScore;
    else
      score = HistoryOrderScore(tables, move);
    list.scores[i] = static_cast<std::int16_t>(score);
  }
}

void InitMovePicker(MovePicker& picker, const OrderingTables& tables, Position& pos, const CheckInfo& checks, int ply,
                    Move hashMove) {
  picker.ply = ply;
  picker.hashMove = hashMove;
  picker.killer1 = tables.killers[ply].first;
  picker.killer2 = tables.killers[ply].second;
  picker.index = 0;
  picker.position = &pos;
  picker.checks = &checks;
  picker.tables = &tables;
  ResetNodeLegality(picker.legality);
  picker.list.count = 0;

  // In check every evasion is generated at once: there are few, and the
  // generator already knows they are legal.
  if (checks.count > 0) {
    GenerateEvasions(picker.list, pos, checks);
    ScoreMoves(tables, picker.list, pos, ply, hashMove);
    SortMoves(picker.list);
    AppendEndMarker(picker.list);
    picker.stage = EvasionStage;
  } else {
    picker.stage = HashMoveStage;
  }
}

Move NextGoodCapture(const MoveList& list, int& index, const Position& pos, NodeLegality& legality) {
  while (index < list.count && list.scores[index] >= 0) {
    const Move move = list.moves[index++];
    if (IsLegalMove(move, pos, legality)) return move;
  }
  return NoMove;
}

// Each stage falls through to the next once it has nothing more to give, so
// that a node that cuts off early never generates the later stages' moves.
Move NextMoveByStage(MovePicker& picker) {
  MoveList& list = picker.list;
  const Position& pos = *picker.position;
  switch (picker.stage) {
    case EvasionStage:
      return list.moves[picker.index++];

    case HashMoveStage:
      // The table's move is tested like a killer: two positions may share a
      // key, and a slot torn by two threads' writes may match by chance.
      picker.stage = GenerateCapturesStage;
      if (picker.hashMove != NoMove && IsPseudoLegal(picker.hashMove, pos) &&
          IsLegalMove(picker.hashMove, pos, picker.legality))
        return picker.hashMove;
      [[fallthrough]];

    case GenerateCapturesStage:
      picker.stage = GoodCapturesStage;
      GenerateCaptures(list, pos);
      SortMoves(list);
      [[fallthrough]];

    case GoodCapturesStage:
      if (const Move move = NextGoodCapture(list, picker.index, pos, picker.legality); move != NoMove) return move;
      picker.stage = FirstKillerStage;
      [[fallthrough]];

    case FirstKillerStage:
      picker.stage = SecondKillerStage;
      if (IsPlayableKiller(picker, picker.killer1)) return picker.killer1;
      [[fallthrough]];

    case SecondKillerStage:
      picker.stage = GenerateQuietsStage;
      if (IsPlayableKiller(picker, picker.killer2)) return picker.killer2;
      [[fallthrough]];

    case GenerateQuietsStage: {
      // The losing captures left from the capture stage sort behind every
      // quiet move: their scores are negative, history scores are not.
      picker.stage = QuietMovesStage;
      const int firstQuiet = list.count;
      GenerateQuiets(list, pos);
      for (int i = firstQuiet; i < list.count; ++i) list.scores[i] = static_cast<std::int16_t>(picker.tables->history[list.moves[i]]);
      SortMostlyZeroRange(list, picker.index, list.count);
      [[fallthrough]];
    }

    case QuietMovesStage:
      return NextQuietMove(picker);

    default:
      return NoMove;
  }
}

void RecordTried(OrderingTables& tables, Move move) { CountAndHalveTogether(tables.tried[move], tables.cutoffs[move]); }

void RecordCutoff(OrderingTables& tables, Move move) { CountAndHalveTogether(tables.cutoffs[move], tables.tried[move]); }

void RecordGoodMove(OrderingTables& tables, Move move, int depth, int ply) {
  KillerPair& killers = tables.killers[ply];
  if (killers.first != move) {
    killers.second = killers.first;
    killers.first = move;
  }
  // Kept to 16 bits: a depth of 16 to 31 adds nothing.
  std::uint16_t& history = tables.history[move];
  history = static_cast<std::uint16_t>(history + (1u << (depth & 31)));
  if (history >= HalvingLimit)
    for (std::uint16_t& score : tables.history) Halve(score);
}
