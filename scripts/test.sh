#!/usr/bin/env bash
# The whole test suite: install what is missing, build, run ctest. Run as root.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_and_build
start_rpcbind
trap stop_rpcbind EXIT
cd "$BUILD"
ctest --output-on-failure -j "$JOBS" --timeout 900
