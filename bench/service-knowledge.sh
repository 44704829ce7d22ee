#!/usr/bin/env bash
# The knowledge base on loopback: index 500 PDF pages (10 documents of 50 pages, one upload,
# followed through its job) and report the time and pages per second; then POST
# /api/knowledge/match and /api/knowledge/search over them with 1 and 8 wrk clients cycling
# through 12 mails, p50/p99. Goal: match p99 under 20 ms.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib/service.sh

documents=${BENCH_DOCUMENTS:-10}
pages=${BENCH_PAGES:-50}
start_service
sign_up
mkdir -p "$work/docs"
python3 bench/lib/make_knowledge_docs.py "$work/docs" "$documents" "$pages"

files=()
for f in "$work"/docs/*.pdf; do files+=(-F "files=@$f;type=application/pdf"); done
started=$(date +%s.%N)
job=$(curl -fsS -X POST "$origin/api/knowledge/upload-async?mode=knowledge" -H "Authorization: Bearer $token" "${files[@]}" |
  sed -E 's/.*"job_id":"([^"]+)".*/\1/')
while :; do
  status=$(curl -fsS "$origin/api/knowledge/upload-status/$job" -H "Authorization: Bearer $token")
  case "$status" in *'"status":"completed"'*|*'"status":"failed"'*) break ;; esac
  sleep 0.05
done
ended=$(date +%s.%N)
chunks=$(printf '%s' "$status" | sed -E 's/.*"total_chunks":([0-9]+).*/\1/')
awk -v s="$started" -v e="$ended" -v p=$((documents * pages)) -v c="$chunks" 'BEGIN {
  printf "indexed %d pages (%d chunks) in %.2f s: %.0f pages/s\n", p, c, e - s, p / (e - s) }'

found=$(curl -fsS -X POST "$origin/api/knowledge/match" -H "Authorization: Bearer $token" -H 'Content-Type: application/json' \
  -d '{"subject":"Levering","body":"Hvad koster levering til Aarhus?","limit":5}' | grep -o '"match_score"' | wc -l)
[ "$found" -gt 0 ] || { echo "the match found nothing in the indexed pages" >&2; exit 1; }

cat >"$work/mails.lua" <<'LUA'
local mails = {
  {"Levering", "Hej, hvad koster levering til Aarhus, og hvor mange dage tager det?"},
  {"Faktura", "Jeg har ikke modtaget min faktura for sidste måned. Kan I sende den igen?"},
  {"Returnering", "Kan jeg returnere en vare efter 30 dage, hvis pakken ikke er åbnet?"},
  {"Adgangskode", "Jeg kan ikke logge ind på min konto. Hvordan nulstiller jeg adgangskoden?"},
  {"Hosting", "Hvad koster hosting om måneden, og er backup inkluderet?"},
  {"Garanti", "Min vare er gået i stykker. Er den dækket af garantien?"},
  {"Delivery", "Hi, how long does delivery take to Oslo and what is the shipping fee?"},
  {"Invoice", "Could you send the invoice again? The bank transfer failed."},
  {"Refund", "I would like a refund for my order, the parcel arrived damaged."},
  {"Subscription", "How do I cancel my subscription before the next period?"},
  {"Rabat", "Giver I rabat på store ordrer til erhvervskunder?"},
  {"Password", "I forgot my password and the reset mail never arrived."},
}
-- A headers table given to wrk.format replaces the -H ones (the bearer token): extend those.
wrk.headers["Content-Type"] = "application/json"
local i = 0
request = function()
  i = i % #mails + 1
  local body = string.format('{"subject":"%s","body":"%s","limit":5}', mails[i][1], mails[i][2])
  return wrk.format("POST", nil, nil, body)
end
LUA
cat >"$work/search.lua" <<'LUA'
local queries = {"levering til Aarhus", "faktura betaling", "returnering af vare", "nulstil adgangskode",
                 "hosting backup", "garanti", "delivery time", "refund damaged parcel"}
wrk.headers["Content-Type"] = "application/json"
local i = 0
request = function()
  i = i % #queries + 1
  return wrk.format("POST", nil, nil, string.format('{"query":"%s","scope":"all"}', queries[i]))
end
LUA
printf '%-16s %-8s %12s %10s %10s\n' call clients requests/s p50 p99
for call in match search; do
  script="$work/mails.lua"
  [ "$call" = search ] && script="$work/search.lua"
  for clients in 1 8; do
    threads=$(( clients < 2 ? 1 : 2 ))
    result=$(wrk -t "$threads" -c "$clients" -d "${BENCH_DURATION:-10s}" --latency -s "$script" \
      -H "Authorization: Bearer $token" "$origin/api/knowledge/$call")
    rps=$(printf '%s\n' "$result" | awk '/Requests\/sec/ {print $2}')
    p50=$(printf '%s\n' "$result" | awk '$1 == "50%" {print $2}')
    p99=$(printf '%s\n' "$result" | awk '$1 == "99%" {print $2}')
    errors=$(printf '%s\n' "$result" | awk '/Non-2xx/ {print $5}')
    printf '%-16s %-8s %12s %10s %10s%s\n' "knowledge/$call" "$clients" "$rps" "$p50" "$p99" "${errors:+  non-2xx: $errors}"
  done
done
