#!/usr/bin/env bash
# Sets up, builds (optimised) and runs the server on standard input and
# output. The set-up and the build report on standard error, so that the
# first bytes on standard output are the server's greeting.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh" >&2
cmake -S "$root" -B "$root/build/server" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTEMPEX_TESTS=OFF >/dev/null
cmake --build "$root/build/server" --target tempex-server >&2
exec "$root/build/server/server/tempex-server"
