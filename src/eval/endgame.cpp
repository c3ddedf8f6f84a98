/*
 * Scores endings from the pieces each side has left, where its Pawns stand and how its Cannons sit
 * in the palace. RecognizeEndgame asks VerdictFor about red and, if that finds nothing, about
 * black; VerdictFor counts both sides into a Force and walks RuleGroups until a rule applies.
 * Order matters: later rules lean on earlier ones having taken the simpler cases, and some groups
 * change the difference that later groups score with. The caller's MaterialEvaluation is shared
 * state here: its flags can change even when no verdict comes back.
 */
#include "eval/endgame.h"

#include <array>
#include <cstdint>
#include <span>

#include "eval/evaluate.h"
#include "eval/pawns.h"

namespace {

// Red's palace for a Cannon, as red sees it (row 0 is red's back rank);
// files d, e, f. Black looks the table up at MirrorSquare.
constexpr std::int8_t CannonPalaceRows[3][3] = {
    // d  e  f
    {3, 4, 3},  // row 2
    {5, 6, 5},  // row 1
    {6, 7, 6},  // row 0
};

// The first line of the rows goes to board row 10 and the last to row 12, red's back rank; the
// value-initialised table leaves every square outside these nine at 0.
constexpr std::array<std::int8_t, 256> BuildCannonPalaceTable() {
  std::array<std::int8_t, 256> table{};
  for (int line = 0; line < 3; ++line)
    for (int column = 0; column < 3; ++column) table[MakeSquare(10 + line, 6 + column)] = CannonPalaceRows[line][column];
  return table;
}

// Indexed by Square; index 0 (an absent Cannon) and 254 are 0.
constexpr std::array<std::int8_t, 256> cannonPalaceTable = BuildCannonPalaceTable();

// What the rules read of one side. The one-letter counts follow the usual
// endgame notation: R Rook, C Cannon, N Knight, A Advisor, B Bishop, P Pawn.
struct Force {
  // Held by reference for the Pawn tests, so a Force must not outlive the position it was counted
  // from.
  const Position& pos;
  int side;
  int R, C, N, A, B, P;
  bool bare;           // nothing but the King
  bool withoutGuards;  // no Advisor, Bishop or Pawn

  // With att() == 0 a side may still have Pawns; with mob() == 0 it has only its King, Advisors
  // and Bishops.
  int att() const { return R + C + N; }
  int mob() const { return R + C + N + P; }
};

// Both compared counts include the King, so 1 means nothing else of that kind is left.
Force ForceOf(const Position& pos, int side) {
  const auto count = [&](int type) { return int(pos.pieceCount[PieceCode(side, type)]); };
  return Force{.pos = pos,
               .side = side,
               .R = count(Rook),
               .C = count(Cannon),
               .N = count(Knight),
               .A = count(Advisor),
               .B = count(Bishop),
               .P = count(Pawn),
               .bare = pos.sideCount[side] == 1,
               .withoutGuards = pos.classCountBySide[side][2] == 1};
}

enum Verdict : std::uint8_t { Win, Drawish };
// What a rule does beside its verdict.
enum RuleEffect : std::uint8_t { NoEffect, SetsRootFlag, ClearsNullMove };

struct Rule {
  Verdict verdict;
  RuleEffect effect;
  // The lambdas in the tables capture nothing, so they convert to plain function pointers and the
  // tables can be constexpr.
  bool (*applies)(const Force& S, const Force& O);
};

// How a group scores: with the running difference D, with D plus the Cannon
// palace difference CP for its own rules only, or with CP added to D for good.
enum DifferenceShift : std::uint8_t { KeepD, ScoreWithCP, AddCPToD };

struct RuleGroup {
  bool (*entered)(const Force& S);
  DifferenceShift shift;
  bool clearsNullMoveOnEntry;
  std::span<const Rule> rules;
};

// Material rules for S against O, in the order they are tried. The first that
// applies decides; WIN scores WinBonus + D, DRAWISH scores D >> 3.

constexpr Rule AlwaysRules[] = {
    /* 1.1 */ {Win, NoEffect, [](const Force& S, const Force& O) { return O.bare && HasLivePawn(S.pos, S.side); }},
    /* 1.2 */ {Win, NoEffect, [](const Force& S, const Force& O) {
                // O may keep both Advisors or both Bishops, but not a mix of the two kinds.
                return O.mob() == 0 && (O.B == 0 || O.A == 0) && HasLowAndTwoLivePawns(S.pos, S.side); }},
    /* 1.3 */ {Win, SetsRootFlag, [](const Force& S, const Force& O) {
                return (S.A >= 1 || S.B >= 1) && O.att() == 0 && O.P <= 1 && O.A <= 1 && O.B == 0 &&
                       HasTwoLowPawns(S.pos, S.side); }},
    /* 1.4 */ {Win, NoEffect, [](const Force& S, const Force& O) {
                // The guard test fails only when O has two Bishops together with an Advisor.
                return HasTwoPawnsShortOfKing(S.pos, S.side) && (S.A >= 1 || S.B >= 1) && O.att() == 0 &&
                       O.P <= 1 && (O.A == 0 || O.B <= 1); }},
    /* 1.5 */ {Win, NoEffect, [](const Force& S, const Force& O) {
                // withoutGuards also excludes Pawns, so O has at most one Cannon beside its King.
                return HasTwoPawnsShortOfKing(S.pos, S.side) && O.R == 0 && O.C <= 1 && O.N == 0 &&
                       O.withoutGuards; }},
    /* 1.6 */ {Win, SetsRootFlag, [](const Force& S, const Force& O) {
                return O.mob() == 0 && HasThreeLowPawns(S.pos, S.side); }},
};

constexpr Rule KnightRules[] = {
    /* 2.1 */ {Win, NoEffect, [](const Force&, const Force& O) { return O.A <= 1 && O.B == 0 && O.mob() == 0; }},
    /* 2.2 */ {Drawish, NoEffect, [](const Force& S, const Force& O) {
                // The group requires a Knight, so mob() == 1 means a lone Knight without Pawns.
                // Two Advisors and no Bishop get here because 2.1 allows one Advisor at most; one
                // Advisor with one Bishop matches neither rule.
                return S.mob() == 1 && O.mob() == 0 && (O.B == 2 || O.A == 2); }},
    /* 2.3 */ {Win, NoEffect, [](const Force& S, const Force& O) {
                // O's Pawns are not looked at; among the guards, only two Bishops with two
                // Advisors stop this rule.
                return HasLowPawn(S.pos, S.side) && O.att() == 0 && (O.B <= 1 || O.A <= 1); }},
    /* 2.4 */ {Win, NoEffect, [](const Force& S, const Force& O) {
                return HasLivePawn(S.pos, S.side) && O.R == 0 && O.C == 0 && O.N <= 1 && O.withoutGuards; }},
    /* 2.5 */ {Win, NoEffect, [](const Force& S, const Force& O) {
                // O may have one Cannon and at most one guard in all, either a Bishop or an
                // Advisor.
                return HasLowPawn(S.pos, S.side) && O.R == 0 && O.C <= 1 && O.N == 0 && O.P == 0 &&
                       ((O.A == 0 && O.B <= 1) || (O.A <= 1 && O.B == 0)); }},
    /* 2.6 */ {Win, NoEffect, [](const Force& S, const Force& O) { return S.N == 2 && O.att() == 0; }},
    /* 2.7 */ {Win, NoEffect, [](const Force& S, const Force& O) {
                // 2.6 has already taken an O without Rook, Cannon or Knight, so here O has exactly
                // one Knight.
                return S.N == 2 && O.R == 0 && O.C == 0 && O.N <= 1 && O.P == 0 && (O.B == 0 || O.A == 0); }},
};

constexpr Rule CannonRules[] = {
    /* 3.1 */ {Win, NoEffect, [](const Force& S, const Force& O) {
                return S.A >= 1 && O.mob() == 0 && (O.B == 0 || (O.B <= 1 && O.A == 0)); }},
    /* 3.2 */ {Win, NoEffect, [](const Force& S, const Force& O) {
                // Without a Pawn for O, 3.1 would have applied, so this adds the case of exactly
                // one Pawn.
                return S.A == 2 && O.att() == 0 && O.P <= 1 && O.A == 0 && O.B <= 1; }},
    /* 3.3 */ {Drawish, NoEffect, [](const Force& S, const Force& O) {
                return S.mob() == 1 && S.B == 0 && O.mob() == 1 && O.C == 1 && O.B == 0; }},
    /* 3.4 */ {Win, NoEffect, [](const Force& S, const Force& O) {
                // 3.1 already covers up to one Bishop, so the Pawn matters here when O still has
                // both.
                return S.A >= 1 && O.mob() == 0 && O.A == 0 && HasPawnShortOfKing(S.pos, S.side); }},
    /* 3.5 */ {Win, NoEffect, [](const Force& S, const Force& O) {
                return HasLowPawn(S.pos, S.side) && O.mob() == 0 && O.A == 0 && O.B <= 1; }},
    /* 3.6 */ {Win, NoEffect, [](const Force& S, const Force& O) {
                return S.C == 2 && O.mob() == 0 && (O.B == 0 || (O.A <= 1 && O.B <= 1)); }},
    /* 3.7 */ {Win, NoEffect, [](const Force& S, const Force& O) {
                // Three defences lose: any number of guards alone, one Knight with at most one
                // kind of guard, or one Cannon without Bishops.
                return S.C == 2 && S.A >= 1 && S.B >= 1 &&
                       (O.mob() == 0 ||
                        (O.R == 0 && O.C == 0 && O.N <= 1 && O.P == 0 && (O.B == 0 || O.A == 0)) ||
                        (O.R == 0 && O.C == 1 && O.N == 0 && O.P == 0 && O.B == 0)); }},
    /* 3.8 */ {Win, NoEffect, [](const Force& S, const Force& O) { return S.C == 2 && S.B == 2 && O.mob() == 0; }},
};

constexpr Rule CannonKnightRules[] = {
    /* 4.1 */ {Win, NoEffect, [](const Force&, const Force& O) { return O.mob() == 0; }},
    /* 4.2 */ {Win, NoEffect, [](const Force& S, const Force& O) {
                return S.B >= 1 && O.B == 0 && O.att() == 0 && O.P <= 2; }},
    /* 4.3 */ {Win, NoEffect, [](const Force& S, const Force& O) {
                return S.A == 2 && O.R == 0 && O.C == 0 && O.N <= 1 && O.P == 0 && O.A == 0; }},
    /* 4.4 */ {Win, NoEffect, [](const Force& S, const Force& O) {
                return S.A >= 1 && S.B >= 1 && O.R == 0 && O.C == 0 && O.N <= 1 && O.P == 0 && O.B == 0; }},
    /* 4.5 */ {Win, NoEffect, [](const Force& S, const Force& O) {
                return S.A == 2 && S.B == 2 && O.R == 0 && O.C == 0 && O.N <= 1 && O.P == 0 &&
                       (O.B <= 1 || O.A <= 1); }},
    /* 4.6 */ {Win, NoEffect, [](const Force& S, const Force& O) {
                return S.A >= 1 && S.B >= 1 && O.R == 0 && O.C <= 1 && O.N == 0 && O.P == 0 && O.B == 0; }},
    /* 4.7 */ {Win, NoEffect, [](const Force& S, const Force& O) {
                return S.A >= 1 && S.B == 2 && O.R == 0 && O.C <= 1 && O.N == 0 && O.P == 0 && O.B <= 1; }},
};

constexpr Rule RookRules[] = {
    /* 5.1 */ {Win, NoEffect, [](const Force&, const Force& O) { return O.mob() == 0 && (O.A <= 1 || O.B <= 1); }},
    /* 5.2 */ {Drawish, ClearsNullMove, [](const Force& S, const Force& O) {
                // This is the full set of guards that 5.1 leaves out, against a Rook with no other
                // piece or Pawn to help it.
                return S.mob() == 1 && O.mob() == 0 && O.A == 2 && O.B == 2; }},
    /* 5.3 */ {Win, NoEffect, [](const Force& S, const Force& O) {
                // Two Cannons or two Knights pass, and so does one of each, but two of one kind
                // with any of the other do not.
                return S.N >= 1 && O.R == 0 && O.P == 0 && (O.C == 0 || O.N == 0 || (O.C <= 1 && O.N <= 1)) &&
                       (O.A <= 1 || O.B <= 1); }},
    /* 5.4 */ {Win, NoEffect, [](const Force& S, const Force& O) {
                // Unlike 5.3 this accepts a defending Rook, but then each kind of guard may number
                // one at most.
                return S.N >= 1 && O.R <= 1 && O.C == 0 && O.N == 0 && O.P == 0 && O.A <= 1 && O.B <= 1; }},
};

// The last Rook rule, reached with CP added to D when S also has a Cannon.
constexpr Rule RookCannonRules[] = {
    /* 5.5 */ {Win, NoEffect, [](const Force& S, const Force& O) {
                return S.A >= 1 && O.R <= 1 && O.C == 0 && O.N == 0 && O.P == 0 && (O.B == 0 || O.A == 0); }},
};

constexpr RuleGroup RuleGroups[] = {
    // entered when S has                                 scoring      clears nullMoveAllowed
    {[](const Force&) { return true; },                   KeepD,       false, AlwaysRules},        // group 1
    {[](const Force& S) { return S.N >= 1; },             KeepD,       false, KnightRules},        // group 2
    {[](const Force& S) { return S.C >= 1; },             ScoreWithCP, true,  CannonRules},        // group 3
    {[](const Force& S) { return S.C >= 1 && S.N >= 1; }, AddCPToD,    false, CannonKnightRules},  // group 4
    {[](const Force& S) { return S.R >= 1; },             KeepD,       false, RookRules},          // group 5
    {[](const Force& S) { return S.R >= 1 && S.C >= 1; }, AddCPToD,    false, RookCannonRules},    // group 5, last rule
};

// S's score from the first rule that applies, or NoVerdict.
int VerdictFor(const Position& pos, int side, int difference, int cannonDifference, MaterialEvaluation& state,
               bool atRoot) {
  const Force S = ForceOf(pos, side);
  const Force O = ForceOf(pos, Opponent(side));
  for (const RuleGroup& group : RuleGroups) {
    if (!group.entered(S)) continue;
    // Happens on entry, so a Cannon is enough even if no rule of the group applies. Nothing in the
    // recogniser sets the flag back to true; StartSearchEvaluation does that for the next search.
    if (group.clearsNullMoveOnEntry) state.nullMoveAllowed = false;
    if (group.shift == AddCPToD) difference += cannonDifference;
    // With D = 40 and CP = 5, group 3 scores with 45 but leaves D at 40, while group 4 raises D
    // itself to 45.
    const int scored = group.shift == ScoreWithCP ? difference + cannonDifference : difference;
    for (const Rule& rule : group.rules) {
      if (!rule.applies(S, O)) continue;
      // Once set, EvaluatesBeforeMaking holds and Evaluate returns plain material for the rest of
      // the search. Runs inside the tree pass atRoot false and leave the flag alone.
      if (rule.effect == SetsRootFlag && atRoot) state.endgameRecognizedAtRoot = true;
      if (rule.effect == ClearsNullMove) state.nullMoveAllowed = false;
      // A scored difference of 100 gives 1100 for a win and 12 for a draw; -100 gives 900 and -13.
      return rule.verdict == Win ? WinBonus + scored : scored >> 3;  // arithmetic shift: rounds down
    }
  }
  return NoVerdict;
}

}  // namespace

int CannonPalaceBonus(const Position& pos, int side) {
  int bonus = 0;
  for (int instance = 1; instance <= 2; ++instance) {
    const int square = pos.slotSquare[SlotOf(side, Cannon, instance)];
    // A red Cannon on the middle of the back rank and one beside it in the palace give 7 + 6 = 13.
    // A captured Cannon adds 0 without a test of its own.
    bonus += cannonPalaceTable[side == Red ? square : MirrorSquare(square)];
  }
  return bonus;
}

int RecognizeEndgame(const Position& pos, const int sums[3], MaterialEvaluation& state, bool atRoot) {
  // Only endings: at least one side is down to two Rooks, Cannons and Knights.
  if (pos.classCountBySide[Red][1] > 2 && pos.classCountBySide[Black][1] > 2) return NoVerdict;

  const int cannonBonus[3] = {0, CannonPalaceBonus(pos, Red), CannonPalaceBonus(pos, Black)};
  // Red's verdict ends the loop, so black's rules are tried only when red has none. Flags cleared
  // during red's turn stay cleared either way.
  for (const int side : {Red, Black}) {
    const int other = Opponent(side);
    const int score =
        VerdictFor(pos, side, sums[side] - sums[other], cannonBonus[side] - cannonBonus[other], state, atRoot);
    // The score is from the view of the side tested: red winning by 1100 with black to move
    // returns -1100. NoVerdict is checked before any change of sign, so callers can compare
    // against it.
    if (score != NoVerdict) return side == int(pos.sideToMove) ? score : -score;
  }
  return NoVerdict;
}
