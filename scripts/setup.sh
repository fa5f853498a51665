#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are absent.
set -euo pipefail
# clang and its sanitizer and fuzzer runtimes build the loader's fuzz target.
packages=(cmake g++ make ninja-build flex bison libboost-dev libxml2-dev
          libgtest-dev libgmock-dev libbenchmark-dev pkg-config
          clang libclang-rt-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y "${missing[@]}"
fi
