#!/usr/bin/env bash
# Builds the fuzz targets and runs each briefly from its seed corpus (fuzz/corpus/<target>).
# FUZZ_SECONDS sets the time per target (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}

shopt -s nullglob
targets=(fuzz/fuzz_*.cpp)
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz smoke: no fuzz targets"
  exit 0
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
for src in "${targets[@]}"; do
  name=$(basename "$src" .cpp)
  corpus=fuzz/corpus/$name
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  echo "fuzz smoke: $name for ${seconds}s"
  build-fuzz/bin/"$name" -max_total_time="$seconds" -print_final_stats=1 "$work" 2>&1 | tail -n 5
  rm -rf "$work"
done
