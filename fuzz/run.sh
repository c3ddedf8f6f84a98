#!/usr/bin/env bash
# The long fuzz run: builds the fuzz targets with clang and runs all three at
# once for the given number of seconds each (default 1200).
#   fuzz/run.sh [SECONDS] [BUILD_FOLDER]
# Each target's corpus grows in BUILD_FOLDER/fuzz/corpus/<target>, so a
# later run goes on from where this one stopped; its log is
# BUILD_FOLDER/fuzz/<target>.log and a crashing input is written beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-1200}
build=${2:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$build" -DZELKA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j8 --target zelka_fuzz_commands zelka_fuzz_position zelka_fuzz_book >/dev/null
out="$build/fuzz"
pids=()
for target in commands position book; do
  mkdir -p "$out/corpus/$target"
  # A command input runs searches: at some 20 inputs a second its length limit
  # would otherwise grow too slowly to reach long command sequences.
  lengths=()
  [ "$target" = commands ] && lengths=(-max_len=2048 -len_control=0)
  "$out/zelka_fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
    "${lengths[@]}" -artifact_prefix="$out/" "$out/corpus/$target" "fuzz/corpus/$target" >"$out/$target.log" 2>&1 &
  pids+=($!)
done
status=0
for i in 0 1 2; do wait "${pids[$i]}" || status=1; done
for target in commands position book; do
  echo "$target: $(grep -E '^#[0-9]+.*(DONE|pulse|NEW|REDUCE)' "$out/$target.log" | tail -1)"
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec)' "$out/$target.log" | tr '\n' ' '
  echo
done
[ "$status" -eq 0 ] || echo "a target failed: see the logs in $out"
exit "$status"
