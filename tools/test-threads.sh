#!/usr/bin/env bash
# The tests that run the armature loader's worker thread as the phone does (the
# game thread steps frames without waiting for the worker), built and run under
# ThreadSanitizer in a build folder of their own (BUILD_DIR, default build-tsan).
# Only those programs (and the generated asset set the skeletal tests read) are
# built, which keeps the job short.
#
# The tests that start a Java VM stay out: the VM's threads and locks are not
# instrumented, so the sanitizer cannot see how they synchronise and would report
# races inside the VM that are not ours.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build-tsan}
programs=(tests_engine_loop tests_engine_skeletal)
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} -DRUNNER_TSAN=ON \
  -DRUNNER_BENCH=OFF >/dev/null
cmake --build "$build_dir" --target assets "${programs[@]}"
for program in "${programs[@]}"; do
  echo "ThreadSanitizer: $program"
  TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" "$build_dir/tests/$program" --gtest_brief=1
done
