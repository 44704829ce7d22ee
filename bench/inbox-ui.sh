#!/usr/bin/env bash
# The inbox in Chromium: first row after navigating to /inbox, one Arrow Down with 300 rows loaded.
set -euo pipefail
cd "$(dirname "$0")/../ui"
node e2e/inbox.bench.mjs
