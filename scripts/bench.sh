#!/usr/bin/env bash
# Benchmarks: reported, never pass/fail.
set -euo pipefail
cd "$(dirname "$0")/.."
for b in bench/*.sh; do [ -e "$b" ] || continue; echo "== $b"; "$b"; done
