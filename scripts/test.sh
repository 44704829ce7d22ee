#!/usr/bin/env bash
# Runs every suite (or one: cpp | ui | e2e). Starts its own display for what needs one.
set -euo pipefail
cd "$(dirname "$0")/.."
suite=${1:-all}

run_cpp() {
  echo "== C++ tests (ctest)"
  ./scripts/with-display.sh ctest --test-dir build --output-on-failure --timeout 300
}

run_ui() {
  echo "== UI unit tests (vitest)"
  (cd ui && npx vitest run --passWithNoTests)
}

run_e2e() {
  if [ -f ui/e2e/run.mjs ]; then
    echo "== Browser end-to-end tests"
    (cd ui && node e2e/run.mjs)
  fi
}

case "$suite" in
  cpp) run_cpp ;;
  ui) run_ui ;;
  e2e) run_e2e ;;
  all) run_cpp; run_ui; run_e2e ;;
  *) echo "unknown suite: $suite" >&2; exit 2 ;;
esac
