#!/usr/bin/env bash
# Importing a generated mbox (BENCH_MAIL_IMPORT_MESSAGES, default 100,000 messages) with
# `norva-service import-mail`, classification, summaries and threads included. Reports messages
# per second and the import's peak memory; the goals are over 2,000 messages/s and under 300 MB.
set -euo pipefail
cd "$(dirname "$0")/.."

source bench/lib/service.sh

messages=${BENCH_MAIL_IMPORT_MESSAGES:-100000}
start_service
sign_up
kill "$service_pid" && wait "$service_pid" 2>/dev/null || true
service_pid=""

python3 bench/lib/make_mbox.py "$work/bench.mbox" "$messages"
echo "mbox: $messages messages, $(du -m "$work/bench.mbox" | cut -f1) MB"

/usr/bin/time -f '%e %M' -o "$work/time" \
  "${NORVA_SERVICE_BINARY:-./build/bin/norva-service}" import-mail --db "$work/bench.db" \
  --email bench@example.com "$work/bench.mbox" | tail -1
read -r seconds kilobytes <"$work/time"
awk -v n="$messages" -v s="$seconds" -v k="$kilobytes" \
  'BEGIN { printf "import: %.1f s, %.0f messages/s, peak memory %.0f MB\n", s, n / s, k / 1024 }'
