#!/usr/bin/env bash
# Authenticated GET /api/auth/profile on loopback with 1, 8 and 64 concurrent clients (wrk).
# Reports requests per second and p50/p99 latency; the goal is p99 under 5 ms at 8 clients.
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
