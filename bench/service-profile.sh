#!/usr/bin/env bash
# Authenticated GET /api/auth/profile on loopback with 1, 8 and 64 concurrent clients (wrk), then
# 8 clients again while 70 slow clients hold connections open sending their request heads a byte
# a second. Reports requests per second and p50/p99 latency; the goals are p99 under 5 ms at 8
# clients, and with the slow clients connected a p99 within twice the unloaded one.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib/service.sh

# shellcheck disable=SC2086 # extra arguments are words
start_service ${BENCH_SERVICE_ARGS:-}
sign_up

printf '%-8s %12s %10s %10s\n' clients requests/s p50 p99
for clients in 1 8 64; do
  printf '%-8s %s\n' "$clients" "$(measure "$clients" "$origin/api/auth/profile")"
done

# One slow client: a connection that sends a request head one byte a second, and opens a new
# one whenever the service closes it (bash's /dev/tcp, nothing to install).
port=${origin##*:}
slow_client() {
  while true; do
    exec 3<>"/dev/tcp/127.0.0.1/$port" 2>/dev/null || { sleep 0.2; continue; }
    printf 'GET /api/health HTTP/1.1\r\n' >&3 2>/dev/null || true
    # `read -t` on the socket waits a second without starting a process (the service sends
    # nothing until it closes the connection, which ends the wait early).
    while printf 'X' >&3 2>/dev/null; do
      read -r -t 1 -u 3 _ && break
      [ $? -gt 128 ] || break
    done
    exec 3>&-
  done
}
slow_pids=()
for _ in $(seq 1 70); do
  ( trap - EXIT; trap '' PIPE; trap 'exit 0' TERM; slow_client ) &
  slow_pids+=($!)
done
stop_slow_clients() { kill "${slow_pids[@]}" 2>/dev/null || true; wait "${slow_pids[@]}" 2>/dev/null || true; }
trap 'stop_slow_clients; cleanup' EXIT
sleep 2
connected=$(ss -Htn state established "( dport = :$port )" 2>/dev/null | wc -l)
printf '%-8s %s\n' "8+slow" "$(measure 8 "$origin/api/auth/profile")"
echo "(slow clients connected when measuring began: $connected of 70)"
