#!/usr/bin/env bash
# Loads a generated UBX log and the NMEA log of the same epochs
# (tools/gen_ubx.py) with velomar-info, in turn, round after round, on two
# processors and on all, and prints the median time per epoch and the peak
# memory of each against the file's size.
#   bench/compare_ubx.sh [EPOCHS]         (default 200000 one-second epochs)
#   ROUNDS=N bench/compare_ubx.sh         (default 5 rounds)
#   INFO=PATH                             (default build/src/velomar-info)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
epochs="${1:-200000}"
info="${INFO:-$root/build/src/velomar-info}"
[ -x "$info" ] || { echo "build first: ./test or ./run" >&2; exit 1; }
dir="${TMPDIR:-/tmp}"
ubx="$dir/velomar-bench-${epochs}.ubx"
nmea="$dir/velomar-bench-${epochs}-ubx.nmea"
[ -f "$ubx" ] && [ -f "$nmea" ] || python3 "$root/tools/gen_ubx.py" --seconds "$epochs" --out "$ubx" --nmea-out "$nmea"
rounds="${ROUNDS:-5}"
all="0-$(( $(nproc) - 1 ))"
declare -A times rss
run() {  # key, processors, log: appends one run's wall time (µs) and peak RSS (KB)
  local key="$1" cpus="$2" log="$3" tf start end
  tf=$(mktemp)
  start=$(date +%s%N)
  /usr/bin/time -f "%M" -o "$tf" taskset -c "$cpus" "$info" "$log" >/dev/null
  end=$(date +%s%N)
  times[$key]+="$(( (end - start) / 1000 )) "
  rss[$key]+="$(cat "$tf") "
  rm -f "$tf"
}
for ((r = 0; r < rounds; ++r)); do
  for cpus in 0-1 "$all"; do
    run "nmea $cpus" "$cpus" "$nmea"
    run "ubx $cpus" "$cpus" "$ubx"
  done
done
median() { tr ' ' '\n' | grep . | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
printf '%-14s %-8s %12s %12s %12s %8s\n' log cpus "µs/epoch" "peak MB" "file MB" "×file"
for kind in nmea ubx; do
  file=$([ $kind = ubx ] && echo "$ubx" || echo "$nmea")
  size=$(stat -c %s "$file")
  for cpus in 0-1 "$all"; do
    t=$(echo "${times[$kind $cpus]}" | median)
    m=$(echo "${rss[$kind $cpus]}" | median)
    awk -v k="$kind" -v c="$cpus" -v t="$t" -v m="$m" -v s="$size" -v e="$epochs" \
      'BEGIN { printf "%-14s %-8s %12.3f %12.1f %12.1f %8.2f\n", k, c, t / e, m / 1024, s / 1048576, m * 1024 / s }'
  done
done
