#!/usr/bin/env bash
# Runs the built fuzz harnesses one after another, each for SECONDS in fork mode with FORKS
# workers, starting from its committed seeds in tests/fuzz/corpus/NAME/. New inputs go to
# BUILD/corpus/NAME/ (the committed seeds stay as they are), a crashing input to
# BUILD/crashes/, the output to BUILD/logs/NAME.log. Ends with a failure when any harness found a crash.
#   tests/fuzz/run.sh BUILD SECONDS FORKS [NAME...]
set -uo pipefail
build=$(cd "$1" && pwd) seconds=$2 forks=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
names=("$@")
if [[ ${#names[@]} -eq 0 ]]; then
  for exe in "$build"/fuzz-*; do
    [[ -f "$exe" && -x "$exe" ]] && names+=("${exe##*/fuzz-}")
  done
fi

failed=()
for name in "${names[@]}"; do
  mkdir -p "$build/corpus/$name" "$build/crashes" "$build/logs"
  seeds=()
  [[ -d "$here/corpus/$name" ]] && seeds=("$here/corpus/$name")
  log="$build/logs/$name.log"
  "$build/fuzz-$name" -fork="$forks" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/crashes/$name-" "$build/corpus/$name" "${seeds[@]}" >"$log" 2>&1
  status=$?
  execs=$(grep -o '^#[0-9]*' "$log" | tail -1 | tr -d '#')
  crashes=$(ls "$build/crashes" | grep -c "^$name-" || true)
  echo "fuzz-$name: ${execs:-0} executions ($(( ${execs:-0} / seconds / forks )) a second a worker)," \
    "$crashes crashing inputs in $build/crashes/ (log $log)"
  if [[ $status -ne 0 ]]; then
    failed+=("$name")
    tail -40 "$log"
  fi
done
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "fuzzing failed: ${failed[*]}"
  exit 1
fi
