#!/usr/bin/env bash
# The work the core's profile-guided optimization measures (see
# cmake/profile_guided.cmake): an instrumented velomar-info reads generated
# logs of both kinds, large enough to be read on several threads, in both readings,
# and compares a generated receiver with its reference.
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
python3 "$root/tools/gen_nmea.py" --pair "$work/pair" --seconds 20000 --jump 100,50,3,3 --reference-gap 900,20 2>/dev/null
"$info" --compare "$work/pair/reference.nmea" "$work/pair/receiver.nmea" >/dev/null
"$info" --compare "$work/pair/reference.nmea" --quality 4 --json "$work/pair/receiver.nmea" >/dev/null
rm -f "$work/gps.nmea" "$work/gnss.nmea"
rm -rf "$work/pair"
