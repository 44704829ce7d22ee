#!/usr/bin/env bash
# Starts the desktop program (and, once it exists, the local service it talks to).
set -euo pipefail
cd "$(dirname "$0")/.."
exec ./build/bin/norva "$@"
