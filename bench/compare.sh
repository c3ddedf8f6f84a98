#!/usr/bin/env bash
# Measures zelka against an earlier revision of itself and against
# Fairy-Stockfish, side by side in one run:
#   zelka bench: the working tree's rate over the revision's (target >= 2.0),
#     with the node totals, which a pure speed-up leaves unchanged
#   bench/positions.txt searched to a fixed depth through the UCCI protocol,
#     which old revisions speak too: the working tree's rate over the
#     revision's (target >= 1.8). The profile-guided build never trains on
#     these positions, so they check what bench alone could flatter.
#   perft 5 of the start position: zelka's time over Fairy-Stockfish's
#     (target <= 0.12), each timed as a whole process, start to exit
# Every figure is the median of the runs; the ratios are ratios of medians.
#
# usage: bench/compare.sh REVISION [RUNS]
#   REVISION  any git revision to compare with (a commit hash, a tag, HEAD~3)
#   RUNS      runs of each measurement (default 5)
# Environment: FAIRY_STOCKFISH names the yardstick engine (default: fairy-stockfish
# on PATH, else /usr/games/fairy-stockfish); JOBS the build parallelism; PIN_CPU
# the processor that every measured process runs on (default: the last one this
# shell may use; "none" lets them run anywhere). On a shared machine a process
# left to wander between processors ran at anything from half to all of its
# speed from one run to the next; held on one, within a tenth. Both builds and
# Fairy-Stockfish run on the same processor, taking turns as below.
# Both zelka builds are default Release builds without tests (so each uses
# whatever profile-guided optimisation its revision's build files do), made
# in a temporary folder that is removed afterwards. No network access is needed.
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 ]]; then
  echo "usage: $0 REVISION [RUNS]" >&2
  exit 2
fi
revision=$1
runs=${2:-5}
jobs=${JOBS:-8}
root=$(git rev-parse --show-toplevel)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Deep enough that the set takes a few seconds a run, which keeps the
# millisecond times of the engine's summaries well above their rounding.
set_depth=9
fairy=${FAIRY_STOCKFISH:-$(command -v fairy-stockfish || echo /usr/games/fairy-stockfish)}
pin_cpu=${PIN_CPU:-$(python3 -c 'import os; print(max(os.sched_getaffinity(0)))')}
pinned=()
if [[ $pin_cpu != none ]] && command -v taskset >/dev/null; then
  pinned=(taskset -c "$pin_cpu")
fi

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

# A field of the summary line "nodes N time MS nps RATE" in $work/out: the last
# line of zelka bench, and of bench/uci_set.py.
summary_field() { awk -v f="$1" '$1 == "nodes" && $3 == "time" { for (i = 1; i < NF; i++) if ($i == f) v = $(i + 1) } END { print v }' "$work/out"; }

# One Fairy-Stockfish perft 5 from its start to its exit; prints "ms leaves".
fairy_perft() {
  local start pid line leaves=""
  start=$(now_ms)
  coproc FAIRY { "${pinned[@]}" "$fairy" 2>/dev/null; }
  pid=$FAIRY_PID
  printf 'uci\nsetoption name UCI_Variant value xiangqi\nposition startpos\ngo perft 5\n' >&"${FAIRY[1]}"
  while IFS= read -r line <&"${FAIRY[0]}"; do
    if [[ $line == "Nodes searched"* ]]; then
      leaves=${line##* }
      break
    fi
  done
  echo quit >&"${FAIRY[1]}"
  wait "$pid" || true
  echo "$(($(now_ms) - start)) $leaves"
}

median() { tr ' ' '\n' <<<"$1" | grep . | sort -n | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "n/a" }'; }

echo "building $revision ($(git -C "$root" rev-parse --short "$revision")) and the working tree"
mkdir "$work/base-src"
git -C "$root" archive "$revision" | tar -x -C "$work/base-src"
build "$work/base-src" "$work/base"
# The working tree is built from a copy taken now, its untracked files included:
# the profile-guided build reads the sources twice, and an edit made between the
# two reads would leave the profile out of date for the edited files.
mkdir "$work/current-src"
git -C "$root" ls-files -z --cached --others --exclude-standard |
  tar -C "$root" --null --ignore-failed-read -T - -cf - 2>/dev/null | tar -x -C "$work/current-src"
build "$work/current-src" "$work/current"
have_fairy=false
[[ -x $fairy ]] && have_fairy=true

# The builds take turns, and so do zelka and Fairy-Stockfish, so that a change
# in the machine's load reaches both alike; the build that goes first
# alternates from run to run.
declare -A bench_nodes bench_rates set_nodes set_rates
zelka_ms="" fairy_ms="" zelka_leaves="" fairy_leaves=""
for ((run = 1; run <= runs; run++)); do
  order="base current"
  ((run % 2 == 0)) && order="current base"
  for build in $order; do
    "${pinned[@]}" "$work/$build/zelka" bench >"$work/out"
    bench_nodes[$build]=$(summary_field nodes)
    bench_rates[$build]+="$(summary_field nps) "
  done
  for build in $order; do
    "${pinned[@]}" python3 "$root/bench/uci_set.py" "$work/$build/zelka" "$root/bench/positions.txt" "$set_depth" >"$work/out"
    set_nodes[$build]+="$(summary_field nodes) "
    set_rates[$build]+="$(summary_field nps) "
  done
  zelka_ms+="$(timed "${pinned[@]}" "$work/current/zelka" perft 5) "
  zelka_leaves=$(awk '$1 == "nodes" { print $2 }' "$work/out")
  if $have_fairy; then
    read -r ms fairy_leaves < <(fairy_perft)
    fairy_ms+="$ms "
  fi
  echo "run $run of $runs done"
done

bench_base=$(median "${bench_rates[base]}")
bench_current=$(median "${bench_rates[current]}")
set_base=$(median "${set_rates[base]}")
set_current=$(median "${set_rates[current]}")
bench_ratio=$(ratio "$bench_current" "$bench_base")
set_ratio=$(ratio "$set_current" "$set_base")
perft_ratio=skipped fairy_median=skipped
if $have_fairy; then
  fairy_median=$(median "$fairy_ms")
  perft_ratio=$(ratio "$(median "$zelka_ms")" "$fairy_median")
else
  fairy_leaves=skipped
fi

echo
echo "medians of $runs runs, ${pinned[*]:-unpinned}"
printf '%-36s %14s %14s\n' "" "$revision" "working tree"
printf '%-36s %14s %14s\n' "bench node total" "${bench_nodes[base]}" "${bench_nodes[current]}"
printf '%-36s %14s %14s\n' "bench nodes per second" "$bench_base" "$bench_current"
printf '%-36s %14s %14s\n' "positions.txt depth $set_depth node total" "$(median "${set_nodes[base]}")" \
  "$(median "${set_nodes[current]}")"
printf '%-36s %14s %14s\n' "positions.txt nodes per second" "$set_base" "$set_current"
printf '%-36s %14s %14s\n' "" "zelka" "Fairy-Stockfish"
printf '%-36s %14s %14s\n' "perft 5 leaves" "$zelka_leaves" "$fairy_leaves"
printf '%-36s %14s %14s\n' "perft 5 wall ms" "$(median "$zelka_ms")" "$fairy_median"
echo
if [[ ${bench_nodes[base]} == "${bench_nodes[current]}" ]]; then
  echo "bench node totals: identical"
else
  echo "bench node totals: DIFFERENT (${bench_nodes[base]} against ${bench_nodes[current]})"
fi
$have_fairy || echo "perft against Fairy-Stockfish: skipped, it is not installed (set FAIRY_STOCKFISH to its path)"

echo
echo "| Medians of $runs runs | Ratio | Target |"
echo "|---|---|---|"
echo "| \`zelka bench\` nodes per second, now / $revision | $bench_ratio | >= 2.0 |"
echo "| bench/positions.txt at depth $set_depth, nodes per second, now / $revision | $set_ratio | >= 1.8 |"
echo "| perft 5 wall time, zelka / Fairy-Stockfish | $perft_ratio | <= 0.12 |"
