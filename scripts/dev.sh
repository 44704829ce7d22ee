#!/usr/bin/env bash
# Development: Vite with hot reload on :1420 and the host showing it.
set -euo pipefail
cd "$(dirname "$0")/.."
(cd ui && npm run dev) &
vite_pid=$!
trap 'kill $vite_pid 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do curl -sf http://localhost:1420/ >/dev/null && break; sleep 0.2; done
NORVA_DEV_URL=http://localhost:1420/ ./build/bin/norva "$@"
