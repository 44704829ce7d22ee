# Shared by the service benchmarks (sourced): a fresh service on a free loopback port with its
# own database, a signed-up account, and one wrk measurement as a table row.

work=$(mktemp -d)
service_pid=""
cleanup() {
  [ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null && wait "$service_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Starts norva-service with any extra arguments and sets $origin. The request log goes to a
# file: the benchmark measures serving, not a terminal.
start_service() {
  "${NORVA_SERVICE_BINARY:-./build/bin/norva-service}" --listen 127.0.0.1:0 --db "$work/bench.db" "$@" \
    >"$work/service.log" 2>&1 &
  service_pid=$!
  for _ in $(seq 1 100); do
    grep -q 'listening on' "$work/service.log" 2>/dev/null && break
    sleep 0.1
  done
  origin=$(grep -o 'listening on http://127.0.0.1:[0-9]*' "$work/service.log" | sed 's/listening on //')
  [ -n "$origin" ] || { echo "norva-service did not start" >&2; cat "$work/service.log" >&2; exit 1; }
}

# Signs up bench@example.com and sets $token.
sign_up() {
  local answer
  answer=$(curl -fsS -X POST "$origin/api/auth/signup" -H 'Content-Type: application/json' \
    -d '{"email":"bench@example.com","password":"bench-password","name":"Bench","tenant_name":"Bench ApS","accept_terms":true,"terms_version":"1.0"}')
  token=$(printf '%s' "$answer" | sed -E 's/.*"token":"([^"]+)".*/\1/')
}

# Prints "requests/s p50 p99 [non-2xx]" for an authenticated GET with this many clients.
measure() {
  local clients=$1 url=$2 threads result rps p50 p99 errors
  threads=$(( clients < 2 ? 1 : 2 ))
  result=$(wrk -t "$threads" -c "$clients" -d "${BENCH_DURATION:-10s}" --latency -H "Authorization: Bearer $token" "$url")
  rps=$(printf '%s\n' "$result" | awk '/Requests\/sec/ {print $2}')
  p50=$(printf '%s\n' "$result" | awk '$1 == "50%" {print $2}')
  p99=$(printf '%s\n' "$result" | awk '$1 == "99%" {print $2}')
  errors=$(printf '%s\n' "$result" | awk '/Non-2xx/ {print $4}')
  printf '%12s %10s %10s%s\n' "$rps" "$p50" "$p99" "${errors:+  non-2xx: $errors}"
}
