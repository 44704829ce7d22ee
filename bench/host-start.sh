#!/usr/bin/env bash
# Desktop program: start → first paint and idle memory after 5 s, medians (BENCH_RUNS, default 5).
set -euo pipefail
cd "$(dirname "$0")/.."
NORVA_BIN=${NORVA_BIN:-$PWD/build/bin/norva} exec ./scripts/with-display.sh node bench/host-start.mjs
