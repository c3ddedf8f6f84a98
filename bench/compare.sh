#!/usr/bin/env bash
# Measures zelka against an earlier revision of itself and against
# Fairy-Stockfish, side by side in one run:
#   perft 5 of the start position: zelka's time over Fairy-Stockfish's (target <= 0.4)
#   bench: the working tree's rate over the revision's (target >= 1.5), with the node totals
#
# usage: bench/compare.sh REVISION [RUNS]
#   REVISION  any git revision to compare with (a commit hash, a tag, HEAD~3)
#   RUNS      runs of each measurement (default 3); the best run counts, and
#             the median of the bench rates is shown beside it
# Environment: FAIRY_STOCKFISH names the yardstick engine (default: fairy-stockfish
# on PATH, else /usr/games/fairy-stockfish); JOBS the build parallelism.
# Both zelka builds are default Release builds without tests (so each uses
# whatever profile-guided optimisation its revision's build files do), made
# in a temporary folder that is removed afterwards. No network access is needed.
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 ]]; then
  echo "usage: $0 REVISION [RUNS]" >&2
  exit 2
fi
revision=$1
runs=${2:-3}
jobs=${JOBS:-8}
root=$(git rev-parse --show-toplevel)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

build() {  # source-folder build-folder
  cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DZELKA_TESTS=OFF >/dev/null
  cmake --build "$2" -j "$jobs" --target zelka >/dev/null
}

now_ms() { date +%s%3N; }

# Wall time in milliseconds of one command, its output kept in $work/out.
timed() {
  local start
  start=$(now_ms)
  "$@" >"$work/out"
  echo $(($(now_ms) - start))
}

# The last line of zelka bench: "nodes N time MS nps RATE".
bench_field() { awk -v f="$1" '$1 == "nodes" && $3 == "time" { for (i = 1; i < NF; i++) if ($i == f) v = $(i + 1) } END { print v }' "$work/out"; }

fairy_perft_ms() {  # engine; prints "ms nodes"
  local best=-1 start ms nodes line
  for ((i = 0; i < runs; i++)); do
    coproc FAIRY { "$1" 2>/dev/null; }
    start=$(now_ms)
    printf 'uci\nsetoption name UCI_Variant value xiangqi\nposition startpos\ngo perft 5\n' >&"${FAIRY[1]}"
    nodes=""
    while IFS= read -r line <&"${FAIRY[0]}"; do
      if [[ $line == "Nodes searched"* ]]; then
        nodes=${line##* }
        break
      fi
    done
    ms=$(($(now_ms) - start))
    echo quit >&"${FAIRY[1]}"
    wait "$FAIRY_PID" 2>/dev/null || true
    ((best < 0 || ms < best)) && best=$ms
  done
  echo "$best $nodes"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "n/a" }'; }

echo "building $revision ($(git -C "$root" rev-parse --short "$revision")) and the working tree"
mkdir "$work/base-src"
git -C "$root" archive "$revision" | tar -x -C "$work/base-src"
build "$work/base-src" "$work/base"
build "$root" "$work/current"

# The two builds take turns, so that a change in the machine's load reaches both alike.
declare -A nodes rate rates perft_ms perft_nodes
for ((run = 0; run < runs; run++)); do
  for build in base current; do
    binary=$work/$build/zelka
    "$binary" bench >"$work/out"
    nodes[$build]=$(bench_field nodes)
    r=$(bench_field nps)
    rates[$build]+="$r "
    ((r > ${rate[$build]:-0})) && rate[$build]=$r
    ms=$(timed "$binary" perft 5)
    perft_nodes[$build]=$(awk '$1 == "nodes" { print $2 }' "$work/out")
    ((ms < ${perft_ms[$build]:-999999999})) && perft_ms[$build]=$ms
  done
done

median() { tr ' ' '\n' <<<"$1" | grep . | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
median_base=$(median "${rates[base]}")
median_current=$(median "${rates[current]}")

echo
echo "best of $runs runs"
printf '%-26s %12s %12s\n' "" "$revision" "working tree"
printf '%-26s %12s %12s\n' "bench node total" "${nodes[base]}" "${nodes[current]}"
printf '%-26s %12s %12s\n' "bench nodes per second" "${rate[base]}" "${rate[current]}"
printf '%-26s %12s %12s\n' "  median of the runs" "$median_base" "$median_current"
printf '%-26s %12s %12s\n' "perft 5 leaves" "${perft_nodes[base]}" "${perft_nodes[current]}"
printf '%-26s %12s %12s\n' "perft 5 wall ms" "${perft_ms[base]}" "${perft_ms[current]}"
echo
if [[ ${nodes[base]} == "${nodes[current]}" ]]; then
  echo "bench node totals: identical"
else
  echo "bench node totals: DIFFERENT (${nodes[base]} against ${nodes[current]})"
fi
echo "bench rate ratio (working tree / $revision): $(ratio "${rate[current]}" "${rate[base]}")   target >= 1.5" \
  "(medians: $(ratio "$median_current" "$median_base"))"

fairy=${FAIRY_STOCKFISH:-$(command -v fairy-stockfish || echo /usr/games/fairy-stockfish)}
if [[ -x $fairy ]]; then
  read -r fairy_ms fairy_nodes < <(fairy_perft_ms "$fairy")
  printf 'Fairy-Stockfish perft 5: %s leaves, %s wall ms\n' "$fairy_nodes" "$fairy_ms"
  echo "perft time ratio (zelka / Fairy-Stockfish): $(ratio "${perft_ms[current]}" "$fairy_ms")   target <= 0.4"
else
  echo "perft time ratio: skipped, Fairy-Stockfish is not installed (set FAIRY_STOCKFISH to its path)"
fi
