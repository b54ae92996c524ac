#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/, clang with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for FUZZ_SECONDS (default 15) from
# its seed corpus. Any finding (a crash, a sanitizer report, a broken check, a
# leak, a hang or running out of memory) fails the script; the input that found
# it is kept in $FUZZ_BUILD_DIR/findings/. Ends with each target's executions.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
build_dir=${FUZZ_BUILD_DIR:-build-fuzz}
seconds=${FUZZ_SECONDS:-15}
CC=clang CXX=clang++ cmake -S fuzz -B "$build_dir" -G Ninja >/dev/null
cmake --build "$build_dir"

read -r -a targets <<<"$(tr ';' ' ' <"$build_dir/targets.txt")"
mkdir -p "$build_dir/findings" "$build_dir/logs"
summary=()
failed=()
for target in "${targets[@]}"; do
  corpus="$build_dir/corpus/$target"
  log="$build_dir/logs/$target.log"
  mkdir -p "$corpus"
  status=0
  started=$SECONDS
  "$build_dir/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build_dir/findings/$target-" \
    "$corpus" "$build_dir/seeds/$target" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  line="$(printf '%-16s %10s executions in %3d s' "$target" "${runs:-?}" $((SECONDS - started)))"
  if [ "$status" -ne 0 ]; then
    line="$line: FINDING (exit $status, see $log)"
    failed+=("$target")
    tail -n 40 "$log" >&2
  fi
  echo "fuzz $line"
  summary+=("$line")
done

echo "fuzz summary:"
printf '  %s\n' "${summary[@]}"
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: findings in ${failed[*]}" >&2
  exit 1
fi
