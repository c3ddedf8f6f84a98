#pragma once

// Move ordering: the statistics a search learns (killers, history, tried
// and cut-off counts, all indexed by the 16-bit move) and the staged move
// picker of an alpha-beta node.

#include <cstdint>

#include "board/attacks.h"
#include "board/position.h"
#include "movegen/king_shield.h"
#include "movegen/legality.h"
#include "movegen/movelist.h"

struct KillerPair {
  Move first;
  Move second;
};

// What one search worker learns about its moves.
struct OrderingTables {
  KillerPair killers[MaxPly];           // by ply
  std::uint16_t history[65536];         // by move
  std::uint16_t tried[65536];           // by move: times searched in a quiet stage
  std::uint16_t cutoffs[65536];         // by move: times it cut off
};

// An entry that reaches this triggers a halving.
constexpr int HalvingLimit = 32760;

// Reset at the start of every search.
void ClearOrderingTables(OrderingTables& tables);

// Order scores shared by ScoreMoves and the quiescence evasions: captures
// that keep their weight first, then quiet moves by history, losing captures
// last. weightBalance is the generator's score of the capture.
inline int CaptureOrderScore(int weightBalance) {
  return weightBalance >= 0 ? weightBalance + 4000 : weightBalance - 28000;
}
inline int HistoryOrderScore(const OrderingTables& tables, Move move) { return tables.history[move] - 24000; }

// Scores a root or evasion list (hash move, captures, killers, history); a
// list of fewer than two moves is left alone. The caller sorts.
void ScoreMoves(const OrderingTables& tables, MoveList& list, const Position& pos, int ply, Move hashMove);

// Stages of the picker.
enum PickerStage : int {
  EvasionStage = 0,
  HashMoveStage = 1,
  GenerateCapturesStage = 2,
  GoodCapturesStage = 3,
  FirstKillerStage = 4,
  SecondKillerStage = 5,
  GenerateQuietsStage = 6,
  QuietMovesStage = 7,
};

// One per alpha-beta node, in the node's frame.
struct MovePicker {
  int ply;
  Move hashMove;
  Move killer1, killer2;
  int stage;
  int index;
  Position* position;
  const CheckInfo* checks;
  const OrderingTables* tables;
  NodeLegality legality;
  MoveList list;
};

void InitMovePicker(MovePicker& picker, const OrderingTables& tables, Position& pos, const CheckInfo& checks, int ply,
                    Move hashMove);
// The next move of the quiet stage, or NoMove at its end.
inline Move NextQuietMove(MovePicker& picker) {
  const MoveList& list = picker.list;
  while (picker.index < list.count) {
    const Move move = list.moves[picker.index++];
    if (IsLegalMove(move, *picker.position, picker.legality)) return move;
  }
  return NoMove;
}
// Every stage in turn, the quiet one included.
Move NextMoveByStage(MovePicker& picker);
// The next move to search, or NoMove. Inline for the quiet stage, where a
// node at the horizon spends most of its moves.
inline Move NextMove(MovePicker& picker) {
  return picker.stage == QuietMovesStage ? NextQuietMove(picker) : NextMoveByStage(picker);
}
// Closes a fully prepared list (the evasions of a node in check) with a
// NoMove that is counted, so handing out in order ends the node's loop.
inline void AppendEndMarker(MoveList& list) {
  list.moves[list.count] = NoMove;
  list.scores[list.count] = 0;
  ++list.count;
}
// Advances `index` over the sorted captures and returns the next legal one
// that does not lose weight; NoMove at the first losing capture (left at
// `index`) or at the end of the list.
Move NextGoodCapture(const MoveList& list, int& index, const Position& pos, NodeLegality& legality);

// Whether a move of the quiet stage has seldom caused a cut-off, by its
// counts before this try: then the history reduction may search it less.
inline bool RarelyCutsOff(const MovePicker& picker, Move move) {
  return picker.stage == QuietMovesStage && picker.tables->cutoffs[move] * 4 < picker.tables->tried[move];
}

void RecordTried(OrderingTables& tables, Move move);
void RecordCutoff(OrderingTables& tables, Move move);
void RecordGoodMove(OrderingTables& tables, Move move, int depth, int ply);
