// Reading and writing the board field and side letter of a FEN text.

#include "board/fen.h"

#include <cstdio>

#include "board/attacks.h"
#include "board/tables.h"

namespace {

// Indexed by piece code.
constexpr char PieceLetters[] = "000000000RCNKABP0rcnkabp";

// The most pieces of one type a side can have, by PieceType. Beyond these the
// slot table and the generators, which look at instances 1 and 2 only (Pawns:
// 1..5), would lose pieces.
constexpr int MostPieces[8] = {
    0,  // none
    2,  // Rook
    2,  // Cannon
    2,  // Knight
    1,  // King
    2,  // Advisor
    2,  // Bishop
    5,  // Pawn
};

int PieceTypeOfLetter(char letter) {
  switch (letter | 0x20) {
    case 'r': return Rook;
    case 'c': return Cannon;
    case 'n': return Knight;
    case 'k': return King;
    case 'a': return Advisor;
    case 'b': return Bishop;
    case 'p': return Pawn;
    default: return NoPieceType;
  }
}

const char* SkipBlanks(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  return text;
}

bool InOwnPalace(int side, int square) { return InPalace[square] && OnRedHalf(square) == (side == Red); }

// Pieces whose squares the attack tests would misread: the King and Advisors
// outside their own palace, Bishops across the river. Such pieces are
// credited with attacks that their move lists cannot make.
FenError PlacementError(int type, int side, int square) {
  switch (type) {
    case King: return InOwnPalace(side, square) ? FenError::None : FenError::KingOutsidePalace;
    case Advisor: return InOwnPalace(side, square) ? FenError::None : FenError::AdvisorOutsidePalace;
    case Bishop: return AcrossRiver(side, square) ? FenError::BishopAcrossRiver : FenError::None;
    default: return FenError::None;
  }
}

// A position the engine can search: one King a side, and the side that has
// just moved does not stand in check, neither from a piece nor from the
// other King on an open file.
FenError SearchabilityError(const Position& pos) {
  if (pos.pieceCount[PieceCode(Red, King)] != 1 || pos.pieceCount[PieceCode(Black, King)] != 1)
    return FenError::NoKing;
  if (IsAttacked(pos, static_cast<int>(pos.sideToMove))) return FenError::SideNotToMoveInCheck;
  if (FirstOnFile(pos, KingSquare(pos, Red), KingSquare(pos, Black))) return FenError::KingsFace;
  return FenError::None;
}

FenError ReadBoardAndSide(Position& pos, const char* text) {
  ClearPosition(pos);
  text = SkipBlanks(text);
  int rank = 3, file = 3;
  for (; *text != ' '; ++text) {
    const char c = *text;
    if (c == '\0') return FenError::NoSide;
    if (c >= '0' && c <= '9') {
      file += c - '0';
      if (file > 12) return FenError::TooManyFiles;
    } else if (c == '/') {
      if (++rank > 12) return FenError::TooManyRanks;
      file = 3;
    } else {
      const int type = PieceTypeOfLetter(c);
      if (type == NoPieceType) return FenError::UnknownCharacter;
      if (file > 11) return FenError::TooManyFiles;
      const int side = (c >= 'a') ? Black : Red;
      const int code = PieceCode(side, type);
      const int square = MakeSquare(rank, file);
      if (pos.pieceCount[code] >= MostPieces[type]) return type == King ? FenError::TwoKings : FenError::TooManyOfAKind;
      if (const FenError placement = PlacementError(type, side, square); placement != FenError::None) return placement;
      AddPiece(pos, square, (pos.pieceCount[code] + 1) * 32 + code);
      ++file;
    }
  }
  text = SkipBlanks(text);
  if (*text == '\0') return FenError::NoSide;
  if (*text == 'b') SwitchSide(pos);
  return SearchabilityError(pos);
}

}  // namespace

const char* FenErrorText(FenError error) {
  switch (error) {
    case FenError::None: return "no fault";
    case FenError::NoSide: return "no side to move after the board field";
    case FenError::UnknownCharacter:
      return "the board field holds a character that is not a piece letter (RCNKABP, rcnkabp), a digit or '/'";
    case FenError::TooManyRanks: return "the board field has more than 10 ranks";
    case FenError::TooManyFiles: return "a rank of the board field has more than 9 files";
    case FenError::TooManyOfAKind:
      return "a side has more pieces of one kind than at the start (2 of each kind, 5 Pawns)";
    case FenError::TwoKings: return "a side has two Kings";
    case FenError::NoKing: return "a side has no King";
    case FenError::KingOutsidePalace: return "a King stands outside its palace";
    case FenError::AdvisorOutsidePalace: return "an Advisor stands outside its palace, where it can never go";
    case FenError::BishopAcrossRiver: return "a Bishop stands across the river, where it can never go";
    case FenError::SideNotToMoveInCheck: return "the side not to move is in check";
    case FenError::KingsFace: return "the Kings face each other on an open file (the side not to move is in check)";
  }
  return "unknown fault";
}

bool ReadFen(Position& pos, const char* text) {
  FenError error;
  return ReadFen(pos, text, error);
}

bool ReadFen(Position& pos, const char* text, FenError& error) {
  error = ReadBoardAndSide(pos, text);
  if (error != FenError::None) return false;
  CountKingsInClassTwo(pos);
  return true;
}

void WriteFen(const Position& pos, char buffer[FenBufferSize]) {
  char* out = buffer;
  for (int rank = 3; rank <= 12; ++rank) {
    int emptyRun = 0;
    for (int file = 3; file <= 11; ++file) {
      const int slot = pos.board[MakeSquare(rank, file)];
      if (slot == 0) {
        ++emptyRun;
        continue;
      }
      if (emptyRun) *out++ = static_cast<char>('0' + emptyRun);
      emptyRun = 0;
      *out++ = PieceLetters[SlotCode(slot)];
    }
    if (emptyRun) *out++ = static_cast<char>('0' + emptyRun);
    *out++ = '/';
  }
  out[-1] = ' ';
  *out++ = pos.sideToMove == Red ? 'w' : 'b';
  std::snprintf(out, static_cast<std::size_t>(buffer + FenBufferSize - out), " - - %u", pos.quietPlyCount / 2 + 1);
}
