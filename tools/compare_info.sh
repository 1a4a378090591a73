#!/usr/bin/env bash
# Runs two builds of velomar-info over the same logs in every way of reading
# and printing, and compares what they write byte for byte: standard output,
# standard error, the exit status and the exported files.
#   tools/compare_info.sh VELOMAR_INFO_A VELOMAR_INFO_B LOG...
# Exits with 1 and names each difference when there is any.
set -uo pipefail
a="$(realpath "$1")"
b="$(realpath "$2")"
shift 2
logs=()
for log in "$@"; do logs+=("$(realpath "$log")"); done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

modes=(
  ""
  "--strict"
  "--positions"
  "--positions --strict"
  "--signals"
  "--signals --strict"
  "--check"
  "--check --strict"
  "--check --json"
  "--check --json --strict"
  "--check --json --max-speed 90"
)

run() {  # INFO DIR LOG MODE...
  local info="$1" dir="$2" log="$3"
  shift 3
  mkdir -p "$dir"
  # shellcheck disable=SC2086
  (cd "$dir" && "$info" "$@" "$log" >out 2>err; echo $? >status)
}

differences=0
runs=0
for log in "${logs[@]}"; do
  for mode in "${modes[@]}"; do
    # shellcheck disable=SC2206
    args=($mode)
    run "$a" "$work/a" "$log" "${args[@]}"
    run "$b" "$work/b" "$log" "${args[@]}"
    runs=$((runs + 1))
    if ! diff -rq "$work/a" "$work/b" >/dev/null; then
      [ "$differences" -lt 20 ] && echo "differs: velomar-info ${mode:+$mode }$log" >&2
      differences=$((differences + 1))
    fi
    rm -rf "$work/a" "$work/b"
  done
  for strict in "" "--strict"; do
    # shellcheck disable=SC2206
    args=($strict --gpx track.gpx --csv track.csv --kml track.kml)
    run "$a" "$work/a" "$log" "${args[@]}"
    run "$b" "$work/b" "$log" "${args[@]}"
    runs=$((runs + 1))
    if ! diff -rq "$work/a" "$work/b" >/dev/null; then
      [ "$differences" -lt 20 ] && echo "differs: velomar-info ${strict:+$strict }--gpx --csv --kml $log" >&2
      differences=$((differences + 1))
    fi
    rm -rf "$work/a" "$work/b"
  done
done
echo "compared $runs runs of velomar-info on $# logs: $differences differ"
[ "$differences" -eq 0 ]
