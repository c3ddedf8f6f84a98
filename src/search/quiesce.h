#pragma once

// Quiescence search: captures that do not lose weight, and every evasion.

#include "board/attacks.h"
#include "board/position.h"
#include "movegen/king_shield.h"
#include "movegen/movelist.h"

int Quiesce(Position& pos, int alpha, int beta, int ply);

// One per quiescence node, in the node's frame. Its stages are those of the
// alpha-beta picker that it shares: EvasionStage, GenerateCapturesStage and
// GoodCapturesStage.
struct QuiescencePicker {
  int stage;
  int index;
  Position* position;
  const CheckInfo* checks;
  NodeLegality legality;
  MoveList list;
};

void InitQuiescencePicker(QuiescencePicker& picker, Position& pos, const CheckInfo& checks);
// The next move to search, or NoMove when the node has none left.
Move NextQuiescenceMove(QuiescencePicker& picker);
