#pragma once

// The score scale shared by the search, the table and the protocol output:
// scores are from the point of view of the side to move at the node.

constexpr int MateValue = 3000;       // mated at ply p scores p - 3000
constexpr int MateThreshold = 2744;   // |score| >= 2744 counts as a mate score
constexpr int RepetitionLoss = -3001; // RepetitionScore of a perpetual checker; never stored
constexpr int DrawScore = 0;
constexpr int PlyLimit = 255;         // a node this far from the root evaluates statically
