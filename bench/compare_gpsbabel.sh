#!/usr/bin/env bash
# Loads one large NMEA log with velomar-info (today's reading and --strict)
# and with gpsbabel and prints the throughput (MB/s), peak memory and how many
# times faster than gpsbabel each reading is.
#   bench/compare_gpsbabel.sh [SECONDS]    (default 200000 one-second epochs)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-200000}"
log="${TMPDIR:-/tmp}/velomar-bench-${seconds}.nmea"
info="$root/build/src/velomar-info"
[ -x "$info" ] || { echo "build first: ./test or ./run" >&2; exit 1; }
command -v gpsbabel >/dev/null || { echo "gpsbabel is missing: apt-get install gpsbabel" >&2; exit 1; }
[ -f "$log" ] || python3 "$root/tools/gen_nmea.py" --seconds "$seconds" --out "$log" >/dev/null
size=$(stat -c %s "$log")

declare -A best_of
measure() {  # name, command...: best wall time of three runs and its peak RSS
  local name="$1"; shift
  local best="" rss=""
  for _ in 1 2 3; do
    local out tf
    tf=$(mktemp)
    /usr/bin/time -o "$tf" -f "%e %M" "$@" >/dev/null 2>&1 || true
    out=$(tail -1 "$tf"); rm -f "$tf"
    local t=${out% *} m=${out#* }
    if [ -z "$best" ] || awk "BEGIN{exit !($t < $best)}"; then best=$t; rss=$m; fi
  done
  best_of[$name]=$best
  awk -v n="$name" -v t="$best" -v m="$rss" -v s="$size" \
    'BEGIN{printf "%-13s %7.2f s %8.1f MB/s  peak RSS %7.1f MB (%.2f x file)\n", n, t, s/1048576/t, m/1024, m*1024/s}'
}

echo "log: $log ($(awk -v s="$size" 'BEGIN{printf "%.1f", s/1048576}') MB)"
measure velomar-info "$info" "$log"
measure "... --strict" "$info" --strict "$log"
measure gpsbabel env TZ=UTC gpsbabel -i nmea -f "$log" -o unicsv -F /dev/null
for name in velomar-info "... --strict"; do
  awk -v n="$name" -v a="${best_of[$name]}" -v b="${best_of[gpsbabel]}" \
    'BEGIN{if (a > 0) printf "%-13s %.1f x faster than gpsbabel\n", n, b/a}'
done
