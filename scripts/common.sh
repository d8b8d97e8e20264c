# Shared by the README's two commands: install, build, rpcbind.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${YANGSRV_BUILD_DIR:-$ROOT/build}
JOBS=${YANGSRV_JOBS:-$(nproc)}

install_and_build() {
  bash "$ROOT/scripts/install-deps.sh"
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
  cmake --build "$BUILD" -j "$JOBS"
}

STARTED_RPCBIND=0
start_rpcbind() {
  # Ask the binder itself: a process of that name may belong to another network namespace.
  if ! rpcinfo -p localhost > /dev/null 2>&1; then
    mkdir -p /run/rpcbind
    rpcbind -w 2>/dev/null || rpcbind
    STARTED_RPCBIND=1
    for _ in $(seq 50); do rpcinfo -p localhost > /dev/null 2>&1 && return 0; sleep 0.1; done
    echo "rpcbind did not start" >&2
    return 1
  fi
}

stop_rpcbind() {
  if [ "$STARTED_RPCBIND" = 1 ]; then
    pkill -x --ns $$ --nslist net rpcbind || true
    STARTED_RPCBIND=0
  fi
}
