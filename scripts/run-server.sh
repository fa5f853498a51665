#!/usr/bin/env bash
# Sets up, builds (optimised) and runs the server on standard input.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build/server" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTEMPEX_TESTS=OFF >/dev/null
cmake --build "$root/build/server"
server="$root/build/server/server/tempex-server"
if [ ! -x "$server" ]; then
  echo "The server is not built yet: the libraries are built, the server front end is not written." >&2
  exit 0
fi
exec "$server"
