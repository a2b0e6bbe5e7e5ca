#!/usr/bin/env bash
# Fuzzes every target of fuzz/ with libFuzzer (clang, ASan + UBSan) for a given time each.
#   bench/fuzz.sh [seconds-per-target] [targets at a time]
# Builds build-fuzz/ with -DJARDIN_FUZZ=ON, starts each target from its seed corpus
# (fuzz/corpus/<target>/) plus the inputs earlier runs found (build-fuzz/corpus/<target>/), and
# prints the inputs run per target. An input that crashes, hangs or trips a sanitizer is copied
# into fuzz/corpus/<target>/ (so the replay test keeps it) and the script fails.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SECONDS_PER_TARGET="${1:-60}"
AT_A_TIME="${2:-2}"
BUILD="$ROOT/build-fuzz"
TARGETS=(fuzz_records fuzz_services_config fuzz_date_parser fuzz_server_request)

CC="${CC:-clang}" CXX="${CXX:-clang++}" cmake -S "$ROOT" -B "$BUILD" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJARDIN_FUZZ=ON >/dev/null
cmake --build "$BUILD" --parallel 8

fuzz_one() { # target
  local target="$1" work="$BUILD/corpus/$1" findings="$BUILD/findings/$1"
  mkdir -p "$work" "$findings"
  # -timeout: an input that takes longer is a hang; -rss_limit_mb: one that takes more memory.
  "$BUILD/fuzz/$target" "$work" "$ROOT/fuzz/corpus/$target" \
    -max_total_time="$SECONDS_PER_TARGET" -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" >"$BUILD/$target.log" 2>&1 || true
}

rm -rf "$BUILD/findings"
running=0
for target in "${TARGETS[@]}"; do
  fuzz_one "$target" &
  running=$((running + 1))
  if ((running >= AT_A_TIME)); then
    wait -n
    running=$((running - 1))
  fi
done
wait

total=0
failed=0
printf '%-24s %14s  %s\n' target inputs findings
for target in "${TARGETS[@]}"; do
  log="$BUILD/$target.log"
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  runs="${runs:-0}"
  total=$((total + runs))
  found=()
  for artifact in "$BUILD/findings/$target"/*; do
    [[ -e "$artifact" ]] || continue
    cp "$artifact" "$ROOT/fuzz/corpus/$target/"
    found+=("$(basename "$artifact")")
  done
  if ((${#found[@]})); then
    failed=1
  fi
  printf '%-24s %14s  %s\n' "$target" "$runs" "${found[*]:-none}"
done
printf '%-24s %14s\n' total "$total"
if ((failed)); then
  echo "Findings were copied into fuzz/corpus/; logs in $BUILD/<target>.log" >&2
  exit 1
fi
