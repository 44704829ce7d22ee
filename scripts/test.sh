#!/usr/bin/env bash
# Runs every suite (or one: cpp | ui | e2e). Starts its own display for what needs one.
set -euo pipefail
cd "$(dirname "$0")/.."
suite=${1:-all}

run_cpp() {
  echo "== C++ tests (ctest)"
  ./scripts/with-display.sh ctest --test-dir build --output-on-failure --timeout 300 --repeat until-pass:2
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

# The three suites share nothing (own display, own services on free ports, own browsers), so
# they run side by side; each one's output is shown whole when it ends, never interleaved.
run_all() {
  local started=$SECONDS logs names=(cpp ui e2e) pids=() failed=0
  logs=$(mktemp -d)
  for name in "${names[@]}"; do
    ("run_$name") >"$logs/$name.log" 2>&1 &
    pids+=($!)
  done
  for index in "${!names[@]}"; do
    local name=${names[$index]} outcome=passed
    wait "${pids[$index]}" || { outcome=FAILED; failed=1; }
    cat "$logs/$name.log"
    echo "== $name: $outcome after $((SECONDS - started)) s"
  done
  rm -rf "$logs"
  echo "== every suite in $((SECONDS - started)) s"
  return "$failed"
}

case "$suite" in
  cpp) run_cpp ;;
  ui) run_ui ;;
  e2e) run_e2e ;;
  all) run_all ;;
  *) echo "unknown suite: $suite" >&2; exit 2 ;;
esac
