#pragma once

// Positions for the evaluation tests, built by the engine's own FEN reader.

#include <gtest/gtest.h>

#include "board/fen.h"
#include "board/tables.h"

inline testing::AssertionResult LoadFen(Position& pos, const char* fen) {
  static const bool tablesBuilt = (InitTables(), true);
  (void)tablesBuilt;
  if (ReadFen(pos, fen)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the FEN reader refuses " << fen;
}
