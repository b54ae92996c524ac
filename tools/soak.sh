#!/usr/bin/env bash
# The long plays of the run world, left out of the ordinary test run: twenty
# minutes of normal and of black-hole runs with replays (RunReliabilityTest) and
# the thirty-minute soak of each, played twice (RunSoakTest). CI runs them in the
# sanitizer build, where AddressSanitizer, UndefinedBehaviorSanitizer and the
# leak check at exit watch them; in a normal build the soak also checks growth
# and prints its figures. Usage: tools/soak.sh [build folder] (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
"$build_dir/tests/tests_world" --gtest_also_run_disabled_tests \
  --gtest_filter='RunReliabilityTest.DISABLED_*:RunSoakTest.DISABLED_*'
