// `zelka makebook --verify`: every candidate searched by the engine's own
// search, driven as bench drives it (fixed depth, fixed Zobrist keys, an
// empty table for each search, no periodic checks, so no input is read).

#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/fen.h"
#include "board/zobrist.h"
#include "hash/tt.h"
#include "movegen/legality.h"
#include "platform/output.h"
#include "search/driver.h"
#include "search/engine.h"
#include "movegen/position_text.h"
#include "tools/fixed_depth_search.h"
#include "tools/makebook.h"

namespace {

struct SearchAnswer {
  Move move = NoMove;  // NoMove: the position has no legal move
  int score = 0;
};

// Runs fixed-depth searches of book positions on an engine of its own.
class BookSearcher {
 public:
  BookSearcher(int depth, SearchStyle style) : depth_(depth), style_(style), engine_(std::make_unique<Engine>()) {
    InitZobristKeys(FixedZobristSeed);
    AllocateHash(engine_->table);
    engine_->switches.openbook = false;
    // Every candidate is searched to the full depth, also where it is the
    // only move left to the search.
    engine_->switches.checksearch = false;
    // The search's own lines are not wanted: the reporter stays IgnoreReport.
  }
  ~BookSearcher() { FreeHash(engine_->table); }
  BookSearcher(const BookSearcher&) = delete;
  BookSearcher& operator=(const BookSearcher&) = delete;

  bool ready() const { return engine_->table.slots != nullptr; }
  int searches() const { return searches_; }

  // The best move of the position and its score for red; with `only`, the
  // score of that move alone (the others are banned from the root).
  SearchAnswer Search(const std::string& board, Move only) {
    SearchAnswer answer;
    Engine& engine = *engine_;
    if (!ReadFen(engine.gamePosition, (board + " w").c_str())) return answer;
    MoveList& banned = engine.bannedMoves;
    banned.count = 0;
    if (only != NoMove) {
      MoveList legal;
      GenerateRootMoves(legal, engine.gamePosition);
      for (int i = 0; i < legal.count; ++i)
        if (legal.moves[i] != only) banned.moves[banned.count++] = legal.moves[i];
    }
    ClearHash(engine.table);
    SearchToDepth(engine, depth_, style_);
    ++searches_;
    answer.move = MainWorker(engine).bestMove;
    answer.score = MainWorker(engine).bestScore;
    return answer;
  }

 private:
  int depth_;
  SearchStyle style_;
  std::unique_ptr<Engine> engine_;
  int searches_ = 0;
};

std::string MoveText(Move move) {
  char text[5];
  MoveToText(move, text);
  return text;
}

// Drops the candidates of one position that score more than the margin below its best.
void VerifyPosition(std::vector<BookEntry>& candidates, const SearchAnswer& root, BookSearcher& searcher,
                    const MakeBookOptions& options, VerifyReport& report, std::FILE* log) {
  std::vector<int> scores;
  int best = root.score;
  for (const BookEntry& entry : candidates) {
    // The root search scored its own best move already.
    SearchAnswer answer = root;
    if (entry.move != root.move) answer = searcher.Search(entry.board, entry.move);
    // A move the root search would not play (none is, without a game
    // history) has no score of its own and is kept.
    scores.push_back(answer.move == entry.move ? answer.score : INT_MAX);
    if (answer.move == entry.move) best = std::max(best, answer.score);
  }
  std::vector<BookEntry> kept;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (scores[i] == INT_MAX || best - scores[i] <= options.margin) {
      kept.push_back(candidates[i]);
      continue;
    }
    ++report.dropped;
    if (log != nullptr)
      std::fprintf(log, "zelka makebook: dropped %s (score %d, best %d by %s) in %s w\n",
                   MoveText(candidates[i].move).c_str(), scores[i], best, MoveText(root.move).c_str(),
                   candidates[i].board.c_str());
  }
  candidates = std::move(kept);
}

}  // namespace

void VerifyBook(std::vector<BookEntry>& entries, const MakeBookOptions& options, VerifyReport& report,
                std::FILE* log) {
  BookSearcher searcher(options.depth, options.style);
  if (!searcher.ready()) {
    if (log != nullptr)
      std::fprintf(log, "zelka makebook: no table for the search; nothing verified\n");
    return;
  }

  std::map<std::string, std::vector<BookEntry>> positions;
  for (BookEntry& entry : entries) positions[entry.board].push_back(std::move(entry));
  std::map<std::string, SearchAnswer> roots;
  const auto rootOf = [&](const std::string& board) {
    const auto found = roots.find(board);
    if (found != roots.end()) return found->second;
    ++report.positions;
    return roots[board] = searcher.Search(board, NoMove);
  };

  for (auto& [board, candidates] : positions) VerifyPosition(candidates, rootOf(board), searcher, options, report, log);

  // Extension: a walk from the start position along the kept moves, ply by
  // ply; a position it reaches before options.extendPlies without a move of
  // its own gets the engine's best move.
  std::set<std::string> frontier = {StartBoard()};
  std::set<std::string> visited = frontier;
  for (int ply = 0; ply < options.extendPlies && !frontier.empty(); ++ply) {
    std::set<std::string> next;
    for (const std::string& board : frontier) {
      std::vector<BookEntry>& candidates = positions[board];
      if (candidates.empty()) {
        const SearchAnswer answer = rootOf(board);
        if (answer.move == NoMove) continue;
        BookEntry entry;
        entry.board = board;
        entry.move = answer.move;
        entry.weight = 1;
        entry.extension = true;
        entry.blackToMove = ply % 2 == 1;
        candidates.push_back(entry);
        ++report.added;
      }
      for (const BookEntry& entry : candidates) {
        const std::string child = BoardAfterMove(board, entry.move);
        if (visited.insert(child).second) next.insert(child);
      }
    }
    frontier = std::move(next);
  }

  entries.clear();
  for (auto& [board, candidates] : positions)
    for (BookEntry& entry : candidates) entries.push_back(std::move(entry));
  SortBookEntries(entries);
  report.searches = searcher.searches();
}
