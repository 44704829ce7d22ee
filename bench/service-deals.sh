#!/usr/bin/env bash
# Authenticated GET /api/deals over a pipeline of 2,000 deals on loopback with 1 and 8 concurrent
# clients (wrk). Reports requests per second and p50/p99 latency; the goal is p99 under 20 ms.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib/service.sh

# shellcheck disable=SC2086 # extra arguments are words
start_service ${BENCH_SERVICE_ARGS:-}
sign_up

stages=(kontakt forhandling aftale betaling afsluttet tabt)
for number in $(seq 1 2000); do
  printf '{"title":"Deal %d","customer_email":"customer%d@company%d.dk","value":%d,"stage":"%s"}\n' \
    "$number" "$number" $((number % 300)) $((number * 250)) "${stages[$((number % 6))]}"
done | while read -r body; do
  curl -fsS -o /dev/null -X POST "$origin/api/deals" -H "Authorization: Bearer $token" \
    -H 'Content-Type: application/json' -d "$body"
done

printf '%-8s %12s %10s %10s\n' clients requests/s p50 p99
for clients in 1 8; do
  printf '%-8s %s\n' "$clients" "$(measure "$clients" "$origin/api/deals")"
done
