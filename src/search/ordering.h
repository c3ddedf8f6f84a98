#pragma once

// Move ordering: the statistics the search learns (killers, history, tried
// and cut-off counts, all indexed by the 16-bit move) and the staged move
// picker of an alpha-beta node.

#include <cstdint>

#include "board/attacks.h"
#include "board/position.h"
#include "movegen/movelist.h"

struct KillerPair {
  Move first;
  Move second;
};

extern KillerPair KillerMoves[MaxPly];
extern std::uint16_t HistoryScore[65536];
extern std::uint16_t TriedCount[65536];
extern std::uint16_t CutoffCount[65536];

// Reset at the start of every search.
void ClearOrderingTables();
// Scores a root or evasion list (hash move, captures, killers, history); a
// list of fewer than two moves is left alone. The caller sorts.
void ScoreMoves(MoveList& list, const Position& pos, int ply, Move hashMove);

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
  MoveList list;
  bool reducible;  // the last quiet move handed out rarely caused a cut-off
};

void InitMovePicker(MovePicker& picker, Position& pos, const CheckInfo& checks, int ply, Move hashMove);
// The next move to search, or NoMove.
Move NextMove(MovePicker& picker);

void RecordTried(Move move);
void RecordCutoff(Move move);
void RecordGoodMove(Move move, int depth, int ply);
