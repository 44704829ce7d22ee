#!/usr/bin/env bash
# The public booking page (GET /book/<owner>/<slug>) of the demo account's first link, over its
# filled calendar, on loopback with 1 and 8 concurrent visitors (wrk): the free times of three
# weeks are worked out and rendered per request. Reports requests per second and p50/p99 latency;
# the goal is p99 under 20 ms.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib/service.sh

# shellcheck disable=SC2086 # extra arguments are words
start_service --demo ${BENCH_SERVICE_ARGS:-}
token=$(curl -fsS -X POST "$origin/api/auth/login" -H 'Content-Type: application/json' \
  -d '{"email":"demo@norva.ai","password":"norva-demo"}' | sed -E 's/.*"token":"([^"]+)".*/\1/')
page=$(curl -fsS "$origin/api/booking-links" -H "Authorization: Bearer $token" |
  grep -o '"booking_url":"[^"]*"' | head -1 | sed -E 's/"booking_url":"([^"]*)"/\1/')
[ -n "$page" ] || { echo "the demo account has no booking link" >&2; exit 1; }

printf '%-8s %12s %10s %10s\n' clients requests/s p50 p99
for clients in 1 8; do
  printf '%-8s %s\n' "$clients" "$(measure "$clients" "$page?tz=Europe/London")"
done
