/*
 * Rebuilds both sides' sums from the piece slots; square 0 marks an empty slot.
 */
#include "eval/material.h"

MaterialSums MaterialSumsOf(const Position& pos) {
  MaterialSums sums{};
  for (int slot = 0; slot < SlotCount; ++slot) {
    const int square = pos.slotSquare[slot];
    if (square != 0) sums.bySide[SlotSide(slot)] += SlotMaterial(slot, square);
  }
  return sums;
}
