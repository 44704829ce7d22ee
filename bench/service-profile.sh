#!/usr/bin/env bash
# Authenticated GET /api/auth/profile on loopback with 1, 8 and 64 concurrent clients (wrk).
# Reports requests per second and p50/p99 latency; the goal is p99 under 5 ms at 8 clients.
set -euo pipefail
cd "$(dirname "$0")/.."

binary=${NORVA_SERVICE_BINARY:-./build/bin/norva-service}
duration=${BENCH_DURATION:-10s}
work=$(mktemp -d)
service_pid=""
cleanup() {
  [ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null && wait "$service_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The request log goes to a file: the benchmark measures serving, not a terminal.
"$binary" --listen 127.0.0.1:0 --db "$work/bench.db" ${BENCH_SERVICE_ARGS:-} >"$work/service.log" 2>&1 &
service_pid=$!
for _ in $(seq 1 100); do
  grep -q 'listening on' "$work/service.log" 2>/dev/null && break
  sleep 0.1
done
origin=$(grep -o 'listening on http://127.0.0.1:[0-9]*' "$work/service.log" | sed 's/listening on //')
[ -n "$origin" ] || { echo "norva-service did not start" >&2; cat "$work/service.log" >&2; exit 1; }

answer=$(curl -fsS -X POST "$origin/api/auth/signup" -H 'Content-Type: application/json' \
  -d '{"email":"bench@example.com","password":"bench-password","name":"Bench","tenant_name":"Bench ApS","accept_terms":true,"terms_version":"1.0"}')
token=$(printf '%s' "$answer" | sed -E 's/.*"token":"([^"]+)".*/\1/')

printf '%-8s %12s %10s %10s\n' clients requests/s p50 p99
for clients in 1 8 64; do
  threads=$(( clients < 2 ? 1 : 2 ))
  result=$(wrk -t "$threads" -c "$clients" -d "$duration" --latency \
    -H "Authorization: Bearer $token" "$origin/api/auth/profile")
  rps=$(printf '%s\n' "$result" | awk '/Requests\/sec/ {print $2}')
  p50=$(printf '%s\n' "$result" | awk '$1 == "50%" {print $2}')
  p99=$(printf '%s\n' "$result" | awk '$1 == "99%" {print $2}')
  errors=$(printf '%s\n' "$result" | awk '/Non-2xx/ {print $4}')
  printf '%-8s %12s %10s %10s%s\n' "$clients" "$rps" "$p50" "$p99" "${errors:+  non-2xx: $errors}"
done
