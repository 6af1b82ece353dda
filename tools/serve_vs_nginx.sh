#!/usr/bin/env bash
# Load comparison of zephyra-serve with nginx (one worker) on loopback: both
# serve the same 2 KB deck, wrk asks each with 2 threads and 50 connections
# for 10 seconds (Connection: close), and the ratio of their request rates is
# printed. Also reports socket errors and zephyra-serve's memory before and
# after the load.
#   tools/serve_vs_nginx.sh [BUILD_DIR] [SECONDS]
# Needs nginx (nginx-light) and wrk from Debian.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
seconds=${2:-10}
serve=$build/apps/zephyra-serve/zephyra-serve
for tool in nginx wrk; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 2; }
done
[ -x "$serve" ] || { echo "$serve is not built" >&2; exit 2; }

work=$(mktemp -d)
chmod 755 "$work"  # nginx's worker runs as another user
cleanup() {
  [ -n "${serve_pid:-}" ] && kill "$serve_pid" 2>/dev/null || true
  [ -f "$work/nginx.pid" ] && kill "$(cat "$work/nginx.pid")" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A deck of 2 KB.
mkdir -p "$work/docs"
{
  printf '<?xml version="1.0"?>\n<!DOCTYPE wml PUBLIC "-//WAPFORUM//DTD WML 1.1//EN" "http://www.wapforum.org/DTD/wml_1.1.xml">\n<wml><card id="a" title="Last">\n'
  for i in $(seq 1 56); do printf '<p>Zeile %02d mit etwas Text.</p>\n' "$i"; done
  printf '</card></wml>\n'
} > "$work/docs/deck.wml"

port_serve=18081
port_nginx=18082
cat > "$work/nginx.conf" <<CONF
worker_processes 1;
pid $work/nginx.pid;
error_log $work/nginx-error.log;
events { worker_connections 1024; }
http {
  access_log off;
  types { text/vnd.wap.wml wml; }
  server {
    listen 127.0.0.1:$port_nginx;
    root $work/docs;
    keepalive_timeout 0;
  }
}
CONF
nginx -c "$work/nginx.conf"
"$serve" --port "$port_serve" --docs "$work/docs" > "$work/serve.log" 2>&1 &
serve_pid=$!
sleep 1
curl -sf "http://127.0.0.1:$port_serve/deck.wml" -o /dev/null || { echo "zephyra-serve does not answer" >&2; cat "$work/serve.log" >&2; exit 1; }
curl -sf "http://127.0.0.1:$port_nginx/deck.wml" -o /dev/null || { echo "nginx does not answer" >&2; exit 1; }

rss() { awk '/VmRSS/ {print $2}' "/proc/$serve_pid/status"; }
run() {
  wrk -t2 -c50 -d"${seconds}s" -H 'Connection: close' "$1" | tee "$work/wrk.out" >&2
  awk '/Requests\/sec/ {print $2}' "$work/wrk.out"
}
rss_before=$(rss)
echo "== zephyra-serve" >&2
rate_serve=$(run "http://127.0.0.1:$port_serve/deck.wml")
rss_after=$(rss)
echo "== nginx (one worker)" >&2
rate_nginx=$(run "http://127.0.0.1:$port_nginx/deck.wml")

echo "zephyra-serve: $rate_serve requests/s, nginx: $rate_nginx requests/s"
echo "ratio zephyra-serve / nginx: $(awk -v a="$rate_serve" -v b="$rate_nginx" 'BEGIN { printf "%.2f", a / b }')"
echo "zephyra-serve resident memory: ${rss_before} kB before, ${rss_after} kB after the load"
