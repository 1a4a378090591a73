#!/usr/bin/env bash
# Loads one large NMEA log with velomar-info (today's reading and --strict)
# and with gpsbabel and prints the throughput (MB/s), peak memory and how many
# times faster than gpsbabel each reading is.
#   bench/compare_gpsbabel.sh [SECONDS]    (default 200000 one-second epochs)
#   ROUNDS=N bench/compare_gpsbabel.sh     (default 5 rounds)
# velomar-info maps the log and gives its pages back behind the readers: its
# peak RSS is its own memory and the few pieces of the log being read.
# It reads a large log on as many threads as it may use; PIN=0,1 (a list
# of processors for taskset) measures it on those alone.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-200000}"
log="${TMPDIR:-/tmp}/velomar-bench-${seconds}.nmea"
info="$root/build/src/velomar-info"
[ -x "$info" ] || { echo "build first: ./test or ./run" >&2; exit 1; }
command -v gpsbabel >/dev/null || { echo "gpsbabel is missing: apt-get install gpsbabel" >&2; exit 1; }
[ -f "$log" ] || python3 "$root/tools/gen_nmea.py" --seconds "$seconds" --out "$log" >/dev/null
size=$(stat -c %s "$log")

# Each velomar-info run follows a gpsbabel run, round after round, so each meets the machine
# as the others leave it (a run straight after its own twin finds the memory it
# freed still warm, which a user's single run does not). Median of the rounds.
rounds="${ROUNDS:-5}"
names=(gpsbabel velomar-info "... --strict")
declare -A times rss
run() {  # name, command...: appends one run's wall time (to the microsecond) and peak RSS
  local name="$1"; shift
  local tf start end
  tf=$(mktemp)
  start=$EPOCHREALTIME
  /usr/bin/time -o "$tf" -f "%M" ${PIN:+taskset -c "$PIN"} "$@" >/dev/null 2>&1 || true
  end=$EPOCHREALTIME
  times[$name]+="$(awk -v a="$start" -v b="$end" 'BEGIN{printf "%.6f", b - a}') "
  rss[$name]+="$(tail -1 "$tf") "
  rm -f "$tf"
}
median() { tr ' ' '\n' | grep . | sort -g | awk '{v[NR]=$1} END{print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

echo "log: $log ($(awk -v s="$size" 'BEGIN{printf "%.1f", s/1048576}') MB), $rounds rounds in turn${PIN:+, velomar-info on processors $PIN}"
for _ in $(seq "$rounds"); do
  run gpsbabel env TZ=UTC gpsbabel -i nmea -f "$log" -o unicsv -F /dev/null
  run velomar-info "$info" "$log"
  run gpsbabel env TZ=UTC gpsbabel -i nmea -f "$log" -o unicsv -F /dev/null
  run "... --strict" "$info" --strict "$log"
done
declare -A med
for name in "${names[@]}"; do
  med[$name]=$(echo "${times[$name]}" | median)
  m=$(echo "${rss[$name]}" | median)
  awk -v n="$name" -v t="${med[$name]}" -v m="$m" -v s="$size" \
    'BEGIN{printf "%-13s %7.3f s %8.1f MB/s  peak RSS %7.1f MB (%.2f x file)\n", n, t, s/1048576/t, m/1024, m*1024/s}'
done
for name in velomar-info "... --strict"; do
  awk -v n="$name" -v a="${med[$name]}" -v b="${med[gpsbabel]}" \
    'BEGIN{if (a > 0) printf "%-13s %.1f x faster than gpsbabel\n", n, b/a}'
done
