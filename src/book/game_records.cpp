// Game records for making a book: the game-line and PGN readers, which share
// the player of moves and its checks.

#include "book/game_records.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string_view>
#include <utility>

#include "board/fen.h"
#include "board/makemove.h"
#include "movegen/legality.h"

// Turns recorded games into lists of moves, checking each move for legality on a real board before
// it is kept. Two readers, one for game lines and one for PGN, split the text into tokens and
// drive a shared GamePlayer through Begin, Play and End. The player carries the position forward
// from move to move, so a token is judged on the board its predecessors left. A faulty game stays
// open but stopped: the reader goes on feeding it tokens, which are dropped until End stores or
// discards it.
const char* const StartPositionFen = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";

namespace {

// A weight column above this is taken for a typing error.
constexpr long MaxGameWeight = 1000000;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// On false, `result` is left untouched. Callers rely on this when they pass a stored field
// directly and then try the same token as a move.
bool ReadResult(const std::string& token, GameRecordResult& result) {
  if (token == "1-0") result = GameRecordResult::RedWin;
  else if (token == "0-1") result = GameRecordResult::BlackWin;
  else if (token == "1/2-1/2") result = GameRecordResult::Draw;
  else if (token == "*") result = GameRecordResult::Unknown;
  else return false;
  return true;
}

// Plays the moves of one game at a time and reports where a game stops.
class GamePlayer {
 public:
  // Holds references to the file name and both lists, so these must outlive the player. The limit
  // is clamped to 0..MaxGamePlies, which keeps a game within the position's move history; at 0 no
  // move is played and End stores nothing.
  GamePlayer(const std::string& fileName, int maxPly, std::vector<GameRecord>& games,
             std::vector<std::string>& problems)
      : fileName_(fileName), plyLimit_(std::clamp(maxPly, 0, MaxGamePlies)), games_(games), problems_(problems),
        pos_(std::make_unique<Position>()) {}

  bool open() const { return open_; }
  GameRecord& game() { return game_; }

  void Report(int line, const std::string& message) {
    problems_.push_back(fileName_ + ":" + std::to_string(line) + ": " + message);
  }

  // Overwrites whatever game is in progress, so a caller must End an open one first or lose its
  // moves.
  void Begin(int line) {
    game_ = GameRecord{};
    game_.line = line;
    ReadFen(*pos_, StartPositionFen);
    open_ = true;
    stopped_ = false;
  }

  // The rest of the game is skipped; the moves played so far count.
  void Stop(int line, const std::string& message) {
    // Only the first fault of a game is reported; what follows it would be judged on a board that
    // no longer matches the record.
    if (stopped_) return;
    Report(line, message);
    stopped_ = true;
  }

  // Nothing of the game counts.
  void Discard(int line, const std::string& message) {
    Stop(line, message);
    // Clearing the moves is what makes End drop the game, and the stopped flag keeps Play from
    // adding new ones. The moves go even when an earlier fault has already stopped the game and
    // this message is not reported.
    game_.moves.clear();
  }

  void Play(const std::string& token, int line) {
    // Tested before the token is read, so text beyond the ply limit is neither checked nor
    // reported.
    if (stopped_ || static_cast<int>(game_.moves.size()) >= plyLimit_) return;
    const int ply = static_cast<int>(game_.moves.size()) + 1;
    Move move;
    if (!ReadCoordinateMove(token, move)) {
      Stop(line, "\"" + token + "\" (ply " + std::to_string(ply) + ") is not a move; the game stops before it");
      return;
    }
    if (!IsLegalInPosition(move, *pos_)) {
      Stop(line, "illegal move " + token + " (ply " + std::to_string(ply) + "); the game stops before it");
      return;
    }
    // MakeMove needs an undo record, but a game is only played forward, so it is dropped.
    UndoRecord undo;
    MakeMove(*pos_, move, undo);
    game_.moves.push_back(move);
  }

  void End() {
    // A game without moves is left out, together with its weight and result. The move empties
    // game_, which Begin refills before its next use.
    if (open_ && !game_.moves.empty()) games_.push_back(std::move(game_));
    open_ = false;
  }

 private:
  const std::string& fileName_;
  const int plyLimit_;
  std::vector<GameRecord>& games_;
  std::vector<std::string>& problems_;
  std::unique_ptr<Position> pos_;  // large: kept off the stack
  GameRecord game_;
  bool open_ = false;
  bool stopped_ = false;
};

std::vector<std::string> SplitBlanks(const std::string& text) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    if (i > start) tokens.push_back(text.substr(start, i - start));
  }
  return tokens;
}

// "*N": the game counts N times.
bool ReadWeight(const std::string& token, int& weight) {
  // The asterisk and at most seven digits: the largest value, 9999999, fits even a 32-bit long, so
  // the range test can wait until after the loop.
  if (token.size() < 2 || token.size() > 8) return false;
  long value = 0;
  for (std::size_t i = 1; i < token.size(); ++i) {
    if (!IsDigit(token[i])) return false;
    value = value * 10 + (token[i] - '0');
  }
  if (value < 1 || value > MaxGameWeight) return false;
  weight = static_cast<int>(value);
  return true;
}

void ReadGameLines(GamePlayer& player, const std::string& text) {
  int lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // For a last line without a newline this lands one past the end of the text, which ends the
    // loop as well.
    start = end + 1;
    ++lineNumber;
    if (const std::size_t comment = line.find('#'); comment != std::string::npos) line.resize(comment);
    const std::vector<std::string> tokens = SplitBlanks(line);
    if (tokens.empty()) continue;

    player.Begin(lineNumber);
    std::size_t i = 0;
    // A lone "*" is the unknown result, not a weight, hence the length test.
    if (tokens[0][0] == '*' && tokens[0].size() > 1) {
      if (!ReadWeight(tokens[0], player.game().weight)) {
        player.Discard(lineNumber, "weight " + tokens[0] + " is not *1 to *" + std::to_string(MaxGameWeight) +
                                       "; the line is skipped");
        player.End();
        continue;
      }
      ++i;
    }
    for (; i < tokens.size(); ++i) {
      // Results are tried before moves, and also after the game has stopped, so a game cut short
      // by a bad move still gets its recorded result.
      if (ReadResult(tokens[i], player.game().result)) {
        if (i + 1 < tokens.size()) player.Report(lineNumber, "\"" + tokens[i + 1] + "\" after the result is ignored");
        break;
      }
      player.Play(tokens[i], lineNumber);
    }
    player.End();
  }
}

// The PGN reader: a scanner over the whole text that keeps the line count.
class PgnReader {
 public:
  PgnReader(GamePlayer& player, const std::string& text) : player_(player), text_(text) {}

  void Read() {
    while (i_ < text_.size()) {
      const char c = text_[i_];
      if (IsBlank(c)) {
        Advance();
      } else if (c == '%' && (i_ == 0 || text_[i_ - 1] == '\n')) {
        SkipToLineEnd();  // an escaped line
      } else if (c == ';') {
        SkipToLineEnd();
      } else if (c == '{') {
        SkipPast('}');
      } else if (c == '(') {
        SkipVariation();
      } else if (c == ')' || c == '}' || c == ']') {
        Advance();
      } else if (c == '[') {
        ReadTag();
      } else {
        // The branches above have taken every character that ends a token, so ReadToken consumes
        // at least one character and the loop always advances.
        ReadToken();
      }
    }
    // Stores a last game that has no result token.
    Finish(GameRecordResult::Unknown);
  }

 private:
  void Advance() {
    if (text_[i_] == '\n') ++line_;
    ++i_;
  }
  void SkipToLineEnd() {
    while (i_ < text_.size() && text_[i_] != '\n') ++i_;
  }
  void SkipPast(char close) {
    while (i_ < text_.size() && text_[i_] != close) Advance();
    if (i_ < text_.size()) ++i_;
  }
  // A variation, with the variations and comments inside it.
  void SkipVariation() {
    // Entered on the opening parenthesis, which raises the depth to 1; "(a (b) c)" runs through 1,
    // 2, 1, 0. Comments are skipped whole, so parentheses inside them do not count. An unclosed
    // variation runs to the end of the text.
    int depth = 0;
    while (i_ < text_.size()) {
      const char c = text_[i_];
      if (c == '{') {
        SkipPast('}');
        continue;
      }
      if (c == ';') {
        SkipToLineEnd();
        continue;
      }
      Advance();
      if (c == '(') ++depth;
      if (c == ')' && --depth == 0) return;
    }
  }

  // A decisive or drawn result token wins over the Result tag, while "*" falls back to it: [Result
  // "1-0"] with movetext ending in "*" gives RedWin. The tag result is reset even when no game is
  // open, so it cannot leak into the next one.
  void Finish(GameRecordResult tokenResult) {
    if (player_.open()) {
      player_.game().result = tokenResult != GameRecordResult::Unknown ? tokenResult : tagResult_;
      player_.End();
    }
    inMovetext_ = false;
    tagResult_ = GameRecordResult::Unknown;
  }

  void EnsureGame() {
    if (!player_.open()) player_.Begin(line_);
  }

  // [Name "value"]; a tag after movetext starts the next game.
  void ReadTag() {
    // Before any move has been read, further tags belong to the same open game.
    if (inMovetext_) Finish(GameRecordResult::Unknown);
    EnsureGame();
    const int tagLine = line_;
    ++i_;
    std::string name, value;
    while (i_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[i_])) || text_[i_] == '_'))
      name += text_[i_++];
    while (i_ < text_.size() && (text_[i_] == ' ' || text_[i_] == '\t')) ++i_;
    bool wellFormed = i_ < text_.size() && text_[i_] == '"';
    if (wellFormed) {
      ++i_;
      while (i_ < text_.size() && text_[i_] != '"' && text_[i_] != '\n') {
        // A backslash makes the next character literal, so an escaped quote does not end the
        // value.
        if (text_[i_] == '\\' && i_ + 1 < text_.size() && text_[i_ + 1] != '\n') ++i_;
        value += text_[i_++];
      }
      wellFormed = i_ < text_.size() && text_[i_] == '"';
    }
    while (i_ < text_.size() && text_[i_] != ']' && text_[i_] != '\n') ++i_;
    wellFormed = wellFormed && i_ < text_.size() && text_[i_] == ']';
    // A newline is left unread instead, for Read to pass and count.
    if (i_ < text_.size() && text_[i_] == ']') ++i_;
    if (!wellFormed) {
      player_.Report(tagLine, "tag " + (name.empty() ? std::string("[") : name) + " is not [Name \"value\"]; ignored");
      return;
    }
    if (name == "Result") {
      if (!ReadResult(value, tagResult_))
        player_.Report(tagLine, "result \"" + value + "\" is not 1-0, 0-1, 1/2-1/2 or *");
    } else if (name == "FEN" && !IsStartPosition(value)) {
      // The game stays open, so its movetext is still consumed and thrown away up to its end.
      player_.Discard(tagLine, "the game starts from a set-up position ([FEN \"" + value +
                                   "\"]); only games from the start position are read, this one is skipped");
    }
  }

  bool IsStartPosition(const std::string& fen) {
    const std::vector<std::string> fields = SplitBlanks(fen);
    // Further FEN fields, such as move counters, are ignored.
    return fields.size() >= 2 && fields[0] + " " + fields[1] == StartPositionFen;
  }

  void ReadToken() {
    const int tokenLine = line_;
    const std::size_t start = i_;
    const auto endsToken = [](char c) {
      return IsBlank(c) || std::string_view("{}()[];").find(c) != std::string_view::npos;
    };
    while (i_ < text_.size() && !endsToken(text_[i_])) ++i_;
    std::string token = text_.substr(start, i_ - start);
    if (token[0] == '$') return;  // an annotation glyph
    GameRecordResult result;
    if (ReadResult(token, result)) {
      Finish(result);
      return;
    }
    // A move number, alone or before its move ("12.", "12...", "12.h2e2").
    std::size_t digits = 0;
    while (digits < token.size() && IsDigit(token[digits])) ++digits;
    std::size_t dots = digits;
    while (dots < token.size() && token[dots] == '.') ++dots;
    // Digits count as a move number only with a dot after them. "12...h9g7" leaves "h9g7", "12."
    // leaves nothing, and a bare "..." goes too.
    if (dots > digits) token.erase(0, dots);
    if (token.find_first_not_of("!?") == std::string::npos) return;  // nothing left, or an annotation alone
    EnsureGame();
    inMovetext_ = true;
    player_.Play(token, tokenLine);
  }

  GamePlayer& player_;
  const std::string& text_;
  std::size_t i_ = 0;
  // Counts newlines passed, so any step that may cross one has to go through Advance.
  int line_ = 1;
  bool inMovetext_ = false;  // the open game's movetext has begun
  GameRecordResult tagResult_ = GameRecordResult::Unknown;
};

// A byte-order mark before the text is not part of it.
std::size_t TextStart(const std::string& text) { return text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0; }

}  // namespace

RecordFormat DetectRecordFormat(const std::string& fileName, const std::string& text) {
  if (fileName.size() >= 4) {
    std::string suffix = fileName.substr(fileName.size() - 4);
    for (char& c : suffix) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (suffix == ".pgn") return RecordFormat::Pgn;
  }
  std::size_t i = TextStart(text);
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i < text.size() && text[i] == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
      continue;
    }
    break;
  }
  if (i >= text.size()) return RecordFormat::GameLines;
  if (text[i] == '[') return RecordFormat::Pgn;
  std::size_t digits = i;
  while (digits < text.size() && IsDigit(text[digits])) ++digits;
  // The dot tells a move number such as "1." from a result such as "1-0". Text with nothing but
  // blanks and comments counts as game lines.
  return digits > i && digits < text.size() && text[digits] == '.' ? RecordFormat::Pgn : RecordFormat::GameLines;
}

bool ReadCoordinateMove(const std::string& text, Move& move) {
  std::string lower;
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  while (!lower.empty() && std::string_view("+#!?").find(lower.back()) != std::string_view::npos) lower.pop_back();
  // "H2-E2+!" has by now become "h2-e2" and turns into "h2e2" here. The length test below then
  // rejects leftovers of any other size before the squares are looked at.
  if (lower.size() == 5 && lower[2] == '-') lower.erase(2, 1);
  if (lower.size() != 4 || !IsMoveText(lower.c_str())) return false;
  move = TextToMove(lower.c_str());
  return true;
}

void ReadGameRecords(const std::string& text, const std::string& fileName, RecordFormat format, int maxPly,
                     std::vector<GameRecord>& games, std::vector<std::string>& problems) {
  GamePlayer player(fileName, maxPly, games, problems);
  // Dropping the byte-order mark removes no newline, so reported line numbers still match the
  // file.
  const std::string body = text.substr(TextStart(text));
  if (format == RecordFormat::Pgn) {
    PgnReader(player, body).Read();
  } else {
    ReadGameLines(player, body);
  }
}
