#!/usr/bin/env bash
# Importing a generated contact file (BENCH_CONTACTS_ROWS, default 50,000 rows; Windows-1252
# with Danish letters, semicolons) through upload, preview and execute on a running service,
# until the job has stored every row. Reports the time from upload to the finished job and the
# service's peak memory (VmHWM); the goals are under 5 s and under 200 MB.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib/service.sh

rows=${BENCH_CONTACTS_ROWS:-50000}
start_service
sign_up
auth=(-H "Authorization: Bearer $token")

python3 - "$work/contacts.csv" "$rows" <<'PY'
import sys
path, rows = sys.argv[1], int(sys.argv[2])
with open(path, "w", encoding="cp1252", newline="") as out:
    out.write("Navn;E-mail;Firma;Telefon;Noter\r\n")
    for n in range(rows):
        out.write(f"Søren Ærø {n};kontakt{n}@firma{n % 700}.dk;Blåbær {n % 700} ApS;+45 {20000000 + n};\"Ringede, vil have tilbud\"\r\n")
PY
echo "file: $rows rows, $(du -k "$work/contacts.csv" | cut -f1) KB"
before=$(awk '/VmHWM/ {print $2}' "/proc/$service_pid/status")

start=$(date +%s.%N)
job=$(curl -fsS "${auth[@]}" -F "file=@$work/contacts.csv;type=text/csv" "$origin/api/import/upload?import_type=contacts" |
  sed -E 's/.*"job_id":"([^"]+)".*/\1/')
uploaded=$(date +%s.%N)
curl -fsS -o /dev/null "${auth[@]}" -H 'Content-Type: application/json' \
  -d "{\"job_id\":\"$job\",\"field_mapping\":{},\"duplicate_strategy\":\"skip\"}" "$origin/api/import/preview"
previewed=$(date +%s.%N)
curl -fsS -o /dev/null "${auth[@]}" -H 'Content-Type: application/json' -d "{\"job_id\":\"$job\"}" "$origin/api/import/execute"
while :; do
  status=$(curl -fsS "${auth[@]}" "$origin/api/import/$job")
  case "$status" in *'"status":"running"'*) sleep 0.05 ;; *) break ;; esac
done
end=$(date +%s.%N)
peak=$(awk '/VmHWM/ {print $2}' "/proc/$service_pid/status")
created=$(printf '%s' "$status" | sed -E 's/.*"created":([0-9]+).*/\1/')
awk -v s="$start" -v u="$uploaded" -v v="$previewed" -v e="$end" -v c="$created" -v p="$peak" -v b="$before" -v n="$rows" \
  'BEGIN { printf "import: %d of %d rows in %.2f s (%.0f rows/s; upload %.2f s, preview %.2f s, job %.2f s), service peak memory %.0f MB (%.0f MB before)\n", c, n, e - s, n / (e - s), u - s, v - u, e - v, p / 1024, b / 1024 }'
