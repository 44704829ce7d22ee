#!/usr/bin/env bash
# Crawl rate of a website served on loopback: a generated site of 500 linked pages (a few
# paragraphs of Danish each, site navigation on every page) added as a website source; reports
# pages per second and passages stored, from the add to the completed crawl.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib/service.sh

pages=${BENCH_CRAWL_PAGES:-500}
site="$work/site"
mkdir -p "$site/p"
python3 - "$site" "$pages" <<'PY'
import sys
site, pages = sys.argv[1], int(sys.argv[2])
topics = ["levering", "priser", "åbningstider", "returnering", "garanti", "betaling", "bestilling", "service"]
def page(n):
    topic = topics[n % len(topics)]
    children = [c for c in range(n * 8 + 1, n * 8 + 9) if c < pages]
    links = "".join(f'<li><a href="/p/{c}.html">Side {c}</a></li>' for c in children)
    paragraphs = "".join(
        f"<h2>{topic.capitalize()} del {k}</h2><p>Side {n} om {topic}: vi svarer på spørgsmål om {topic} "
        f"hver hverdag, og du kan altid skrive til os. Afsnit {k} beskriver reglerne for {topic} i detaljer, "
        f"så kunderne ved hvad de kan forvente af os, når de handler i butikken eller på nettet.</p>"
        for k in range(4))
    return (f"<!doctype html><html><head><meta charset='utf-8'><title>Side {n} — {topic}</title></head><body>"
            f"<header><nav><a href='/'>Forside</a> <a href='/p/1.html'>Priser</a></nav></header>"
            f"<main><h1>{topic.capitalize()} {n}</h1>{paragraphs}<ul>{links}</ul></main>"
            f"<footer>Butikken ApS · CVR 12345678</footer></body></html>")
with open(f"{site}/index.html", "w") as f:
    f.write(page(0))
for n in range(1, pages):
    with open(f"{site}/p/{n}.html", "w") as f:
        f.write(page(n))
PY

site_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$site_port" --bind 127.0.0.1 --directory "$site" >"$work/site.log" 2>&1 &
site_pid=$!
trap 'kill $site_pid 2>/dev/null; cleanup' EXIT
for _ in $(seq 1 50); do curl -fsS -o /dev/null "http://127.0.0.1:$site_port/" 2>/dev/null && break; sleep 0.1; done

start_service --allow-private-crawl --crawl-max-pages "$pages"
sign_up

started=$(date +%s.%N)
answer=$(curl -fsS -X POST "$origin/api/website/sources" -H "Authorization: Bearer $token" -H 'Content-Type: application/json' \
  -d "{\"url\":\"http://127.0.0.1:$site_port/\",\"crawl_config\":{\"max_pages\":$pages,\"max_depth\":10}}")
id=$(printf '%s' "$answer" | sed -E 's/.*"id":"([^"]+)".*/\1/')
phase=""
for _ in $(seq 1 6000); do
  progress=$(curl -fsS "$origin/api/website/sources/$id/crawl-progress" -H "Authorization: Bearer $token")
  phase=$(printf '%s' "$progress" | sed -E 's/.*"phase":"([a-z]+)".*/\1/')
  [ "$phase" = completed ] || [ "$phase" = failed ] && break
  sleep 0.05
done
finished=$(date +%s.%N)
[ "$phase" = completed ] || { echo "crawl ended as $phase: $progress" >&2; exit 1; }
crawled=$(printf '%s' "$progress" | sed -E 's/.*"total_pages":([0-9]+).*/\1/')
chunks=$(printf '%s' "$progress" | sed -E 's/.*"total_chunks":([0-9]+).*/\1/')
printf '%-10s %10s %10s %12s\n' pages passages seconds pages/s
awk -v p="$crawled" -v c="$chunks" -v a="$started" -v b="$finished" \
  'BEGIN { printf "%-10s %10s %10.2f %12.1f\n", p, c, b - a, p / (b - a) }'
