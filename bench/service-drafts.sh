#!/usr/bin/env bash
# The writer on loopback: POST /api/emails/{id}/generate-draft (the automatic reply with its
# variations) with 1 and 8 concurrent wrk clients, p50/p99; and the time to the first streamed
# token of a refine (POST .../refine-section-stream, "shorter"), p50/p99 over 200 requests.
# Goals: generate-draft p99 under 50 ms, first token under 30 ms.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib/service.sh

start_service
sign_up
./build/bin/norva-mail-seed --db "$work/bench.db" --email bench@example.com --messages "${BENCH_MESSAGES:-2000}"

email=$(curl -fsS -H "Authorization: Bearer $token" "$origin/api/emails?page=1&limit=1&folder=inbox" |
  grep -o '"id":"[^"]*"' | head -1 | cut -d'"' -f4)
[ -n "$email" ] || { echo "no message to answer" >&2; exit 1; }

cat >"$work/generate.lua" <<LUA
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/json"
wrk.body = '{"action":"reply","context":{"reply_language":"auto","user_name":"Bench"}}'
LUA
printf '%-16s %-8s %12s %10s %10s\n' call clients requests/s p50 p99
for clients in 1 8; do
  threads=$(( clients < 2 ? 1 : 2 ))
  result=$(wrk -t "$threads" -c "$clients" -d "${BENCH_DURATION:-10s}" --latency -s "$work/generate.lua" \
    -H "Authorization: Bearer $token" "$origin/api/emails/$email/generate-draft")
  rps=$(printf '%s\n' "$result" | awk '/Requests\/sec/ {print $2}')
  p50=$(printf '%s\n' "$result" | awk '$1 == "50%" {print $2}')
  p99=$(printf '%s\n' "$result" | awk '$1 == "99%" {print $2}')
  printf '%-16s %-8s %12s %10s %10s\n' generate-draft "$clients" "$rps" "$p50" "$p99"
done

body='{"before":"Hej Lene,","after":"Med venlig hilsen\nBench","old_section":"Tak for din mail. Jeg vender tilbage med et præcist svar hurtigst muligt. Hav en rigtig god dag!","instruction":"kortere","context":{"reply_language":"auto"}}'
for _ in $(seq 1 "${BENCH_STREAMS:-200}"); do
  curl -sS -o /dev/null -w '%{time_starttransfer}\n' -X POST "$origin/api/emails/$email/refine-section-stream" \
    -H "Authorization: Bearer $token" -H 'Content-Type: application/json' -d "$body"
done | sort -n | awk '{ t[NR] = $1 * 1000 } END {
  printf "%-16s %-8s %12s %9.2fms %9.2fms\n", "refine 1st token", 1, "-", t[int(NR * 0.5)], t[int(NR * 0.99)] }'
