#!/usr/bin/env bash
# The main job: the stand-in node (nodesim with the default node) and Apache with yangsrv on
# 127.0.0.1:8080, in the foreground until Ctrl-C. Run as root.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
PORT=${YANGSRV_PORT:-8080}

install_and_build
start_rpcbind

RUN_DIR=$(mktemp -d /tmp/yangsrv-run-XXXXXX)
chmod 755 "$RUN_DIR"
mkdir -p "$RUN_DIR/htdocs"
NODESIM_PID=""
APACHE_PID=""
cleanup() {
  trap - EXIT INT TERM
  [ -n "$APACHE_PID" ] && kill "$APACHE_PID" 2>/dev/null && wait "$APACHE_PID" 2>/dev/null || true
  [ -n "$NODESIM_PID" ] && kill "$NODESIM_PID" 2>/dev/null && wait "$NODESIM_PID" 2>/dev/null || true
  stop_rpcbind
  rm -rf "$RUN_DIR"
  echo "stopped"
}
trap cleanup EXIT INT TERM

"$BUILD/bin/nodesim" &
NODESIM_PID=$!
for _ in $(seq 50); do rpcinfo -T tcp localhost 536870913 1 > /dev/null 2>&1 && break; sleep 0.1; done

sed -e "s|@RUN_DIR@|$RUN_DIR|g" -e "s|@PORT@|$PORT|g" -e "s|@MODULE@|$BUILD/lib/yangsrv.so|g" \
    -e "s|@APACHE_MODULES@|/usr/lib/apache2/modules|g" "$ROOT/conf/yangsrv.conf.in" > "$RUN_DIR/httpd.conf"
/usr/sbin/apache2 -d "$RUN_DIR" -f "$RUN_DIR/httpd.conf" -DFOREGROUND &
APACHE_PID=$!
for _ in $(seq 100); do
  (exec 3<>/dev/tcp/127.0.0.1/"$PORT") 2>/dev/null && break
  kill -0 "$APACHE_PID" 2>/dev/null || { cat "$RUN_DIR/error.log" >&2; exit 1; }
  sleep 0.1
done

COOKIE=$("$BUILD/bin/nodesim" --session-cookie admin)
echo
echo "yangsrv is serving on http://127.0.0.1:$PORT (Ctrl-C stops everything). Try:"
echo
echo "  curl -s -b 'session=$COOKIE' http://127.0.0.1:$PORT/restconf/data/ietf-system:system"
echo
wait "$APACHE_PID"
