#!/usr/bin/env bash
# The work the core's profile-guided optimization measures (see
# cmake/profile_guided.cmake): an instrumented velomar-info reads generated
# logs of both kinds, large enough to be read on several threads, in both readings.
#   tools/profile_training.sh VELOMAR_INFO WORK_DIR
set -euo pipefail
info="$1"
work="$2"
root="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$work"
python3 "$root/tools/gen_nmea.py" --seconds 40000 --seed 3 --out "$work/gps.nmea" >/dev/null
python3 "$root/tools/gen_nmea.py" --gnss --seconds 10000 --seed 4 --out "$work/gnss.nmea" >/dev/null
"$info" "$work/gps.nmea" >/dev/null
"$info" --strict "$work/gps.nmea" >/dev/null
"$info" "$work/gnss.nmea" >/dev/null
for log in "$root"/tests/data/gpsu/*.txt; do "$info" "$log" >/dev/null; done
rm -f "$work/gps.nmea" "$work/gnss.nmea"
