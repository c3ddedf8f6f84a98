#pragma once

// UCI, for the front ends that speak it: its protocol record, with the
// handshake and the command table. Positions, options and the limits of
// "go" are the ones UCCI sets, through the same calls.

struct Protocol;

extern const Protocol Uci;
