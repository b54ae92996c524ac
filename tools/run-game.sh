#!/usr/bin/env bash
# Installs what is missing, builds, and plays a first start in the desktop host.
# Extra arguments go to the host (see README.md).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/build.sh
exec build/host/game-host "$@"
