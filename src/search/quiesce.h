#pragma once

// Quiescence search: captures that do not lose weight, and every evasion.

#include "board/attacks.h"
#include "board/position.h"
#include "movegen/king_shield.h"
#include "movegen/movelist.h"
#include "search/ordering.h"
#include "search/worker.h"

// On the worker's position, with the evaluation of a style (the classic one
// unless named): Quiesce<StrongEvaluation> below the strong search.
template <typename Evaluation = ClassicEvaluation>
int Quiesce(Worker& worker, int alpha, int beta, int ply);

// The reply to a quiet move at the horizon, found before the move is made.
// Most such replies stand pat at once, and then making the move and taking it
// back would be most of the work. True when Quiesce's steps 1 to 6 return for
// the reply under `replyBeta` before it looks at a move of its own (the
// mate-distance cut or the stand pat): the move gives no check, the reply can
// be no repetition and meets no draw rule, and the evaluation is material.
// Then the node is counted and `replyValue` is what Quiesce returns. False,
// with nothing counted, when the reply must be searched.
bool QuietReplyAtOnce(Worker& worker, Move move, ZobristKey keyAfter, int replyBeta, int replyPly, int& replyValue);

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

void InitQuiescencePicker(QuiescencePicker& picker, const OrderingTables& tables, Position& pos,
                          const CheckInfo& checks);
// The next move to search, or NoMove when the node has none left.
Move NextQuiescenceMove(QuiescencePicker& picker);
