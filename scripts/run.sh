#!/usr/bin/env bash
# Starts the local service (demo account, loopback, database kept between runs) and the desktop
# program pointed at it. The service stops when the program exits.
set -euo pipefail
cd "$(dirname "$0")/.."

listen=127.0.0.1:8787
api_base="http://$listen/api"
data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/norva-service"
demo_email="${NORVA_DEMO_EMAIL:-demo@norva.ai}"
demo_password="${NORVA_DEMO_PASSWORD:-norva-demo}"
mkdir -p "$data_dir"

is_norva_service() {
  curl -fsS --max-time 2 "$api_base/health" 2>/dev/null | grep -q '"service":"norva-service"'
}

if is_norva_service; then
  echo "Using the norva-service already running on $listen"
else
  ./build/bin/norva-service --listen "$listen" --db "$data_dir/norva.db" --demo \
    --demo-email "$demo_email" --demo-password "$demo_password" >>"$data_dir/service.log" 2>&1 &
  service_pid=$!
  trap 'kill "$service_pid" 2>/dev/null || true; wait "$service_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 1 150); do
    is_norva_service && break
    if ! kill -0 "$service_pid" 2>/dev/null; then
      echo "norva-service did not start (is $listen taken by another program?):" >&2
      tail -n 5 "$data_dir/service.log" >&2
      exit 1
    fi
    sleep 0.2
  done
  is_norva_service || { echo "norva-service did not answer on $listen" >&2; exit 1; }
  echo "norva-service on $api_base (database and log in $data_dir)"
fi
echo "Demo sign-in: $demo_email / $demo_password"

NORVA_API_BASE="$api_base" ./build/bin/norva "$@"
