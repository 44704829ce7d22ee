#!/usr/bin/env bash
# The dashboard in Chromium with the demo account: sign-in answer until every widget shows its data.
set -euo pipefail
cd "$(dirname "$0")/../ui"
node e2e/dashboard.bench.mjs
