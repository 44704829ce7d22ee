#!/usr/bin/env bash
# The mail calls with 10,000 stored messages for one user: GET /api/emails (page 1 with the
# inbox's default filters) and GET /api/emails/smart-search, with 1 and 8 concurrent wrk clients.
# Reports requests per second and p50/p99 latency; the goal is p99 under 20 ms.
set -euo pipefail
cd "$(dirname "$0")/.."

source bench/lib/service.sh

seed=./build/bin/norva-mail-seed
messages=${BENCH_MESSAGES:-10000}

start_service
sign_up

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
    printf '%-14s %-8s %s\n' "$name" "$clients" "$(measure "$clients" "$url")"
  done
done
