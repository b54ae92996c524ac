#!/usr/bin/env bash
# Configures and builds the project. BUILD_DIR picks the folder (default: build);
# SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
args=(-S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo})
[ "${SANITIZE:-0}" = 1 ] && args+=(-DRUNNER_SANITIZE=ON)
cmake "${args[@]}" >/dev/null
cmake --build "$build_dir"
