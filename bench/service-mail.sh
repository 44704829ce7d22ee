#!/usr/bin/env bash
# The mail calls with 10,000 stored messages for one user: GET /api/emails (page 1 with the
# inbox's default filters) and GET /api/emails/smart-search, with 1 and 8 concurrent wrk clients.
# Reports requests per second and p50/p99 latency; the goal is p99 under 20 ms.
set -euo pipefail
cd "$(dirname "$0")/.."

binary=./build/bin/norva-service
seed=./build/bin/norva-mail-seed
messages=${BENCH_MESSAGES:-10000}
duration=${BENCH_DURATION:-10s}
work=$(mktemp -d)
service_pid=""
cleanup() {
  [ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null && wait "$service_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

"$binary" --listen 127.0.0.1:0 --db "$work/bench.db" >"$work/service.log" 2>&1 &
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

# The seed writes into the running service's database (SQLite WAL: readers go on meanwhile).
"$seed" --db "$work/bench.db" --email bench@example.com --messages "$messages"

list="$origin/api/emails?page=1&limit=50&exclude_labels=Marketing,Newsletter,Spam,Phishing&folder=inbox&sort_by=date&sort_order=desc&include_snippet=true"
search="$origin/api/emails/smart-search?q=faktura%20betaling%20invoice&limit=50"
rows=$(curl -fsS -H "Authorization: Bearer $token" "$list" | grep -o '"id":' | wc -l)
hits=$(curl -fsS -H "Authorization: Bearer $token" "$search" | grep -o '"match_reason":' | wc -l)
echo "GET /emails page 1: $rows rows; smart-search: $hits results"

printf '%-14s %-8s %12s %10s %10s\n' call clients requests/s p50 p99
for name in emails smart-search; do
  url=$list
  [ "$name" = smart-search ] && url=$search
  for clients in 1 8; do
    threads=$(( clients < 2 ? 1 : 2 ))
    result=$(wrk -t "$threads" -c "$clients" -d "$duration" --latency -H "Authorization: Bearer $token" "$url")
    rps=$(printf '%s\n' "$result" | awk '/Requests\/sec/ {print $2}')
    p50=$(printf '%s\n' "$result" | awk '$1 == "50%" {print $2}')
    p99=$(printf '%s\n' "$result" | awk '$1 == "99%" {print $2}')
    errors=$(printf '%s\n' "$result" | awk '/Non-2xx/ {print $4}')
    printf '%-14s %-8s %12s %10s %10s%s\n' "$name" "$clients" "$rps" "$p50" "$p99" "${errors:+  non-2xx: $errors}"
  done
done
