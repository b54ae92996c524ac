#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing
# (clang and its sanitizer and libFuzzer runtimes build the fuzz targets).
set -euo pipefail

packages=(cmake ninja-build g++ python3 pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libtinyxml2-dev rapidjson-dev libpng-dev zlib1g-dev openjdk-17-jdk-headless clang-format
          clang libclang-rt-14-dev)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
echo "installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
