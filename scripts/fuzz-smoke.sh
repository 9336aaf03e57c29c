#!/usr/bin/env bash
# Builds the fuzz targets and runs each briefly from its seed corpus (fuzz/corpus/<target>).
# FUZZ_SECONDS sets the time per target (default 60); FUZZ_JOBS how many run at once (default: one per
# core, as each keeps one core busy). Each target's output is shown whole, in order, once all have run;
# a target that fails is named at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-$(nproc)}

shopt -s nullglob
targets=(fuzz/fuzz_*.cpp)
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz smoke: no fuzz targets"
  exit 0
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# One target: its output and its exit status in $logs/<name>.log and .status.
run_target() {
  local name=$1 work
  work=$(mktemp -d)
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name"/. "$work"/
  local status=0
  build-fuzz/bin/"$name" -max_total_time="$seconds" -print_final_stats=1 "$work" >"$logs/$name.log" 2>&1 || status=$?
  echo "$status" >"$logs/$name.status"
  rm -rf "$work"
}

names=()
for src in "${targets[@]}"; do
  name=$(basename "$src" .cpp)
  names+=("$name")
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  echo "fuzz smoke: $name for ${seconds}s"
  run_target "$name" &
done
wait

failed=()
for name in "${names[@]}"; do
  status=$(cat "$logs/$name.status" 2>/dev/null || echo "unknown")
  if [ "$status" = 0 ]; then
    echo "--- fuzz smoke: $name passed"
    tail -n 5 "$logs/$name.log"
  else
    echo "--- fuzz smoke: $name FAILED (exit $status)"
    tail -n 80 "$logs/$name.log"
    failed+=("$name")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz smoke: failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz smoke: ${#names[@]} targets passed"
