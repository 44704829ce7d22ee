#!/usr/bin/env bash
# Desktop program beside its floor program: first paint, memory and CPU, medians (BENCH_RUNS, default 5).
set -euo pipefail
cd "$(dirname "$0")/.."
NORVA_BIN=${NORVA_BIN:-$PWD/build/bin/norva} exec ./scripts/with-display.sh node bench/host-start.mjs
