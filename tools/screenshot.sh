#!/usr/bin/env bash
# Starts the viewer on a virtual screen (Xvfb, 1600 x 1000, with the openbox
# window manager), waits, presses the keys given, and takes a screenshot of the
# whole screen.
#   tools/screenshot.sh OUT.png [ARGUMENT...]      arguments of the viewer: LOG [MAP]
#   VELOMAR_BIN=DIR   the viewer's folder (default build/bin; ./run builds it)
#   WAIT=SECONDS      how long the viewer gets to load and draw (default 4)
#   KEYS="KEY..."     xdotool keys pressed before the shot, e.g. KEYS=Return closes the
#                     report of faulty lines, KEYS="shift+Right shift+Right" moves the cursor
# The viewer runs from a copy of its folder, with the default settings: the
# folder's own Velomar.ini is neither read nor changed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/setup.sh"
install_missing_packages xvfb openbox xdotool imagemagick

[ $# -ge 1 ] || { sed -n '2,12s/^# \{0,1\}//p' "$0" >&2; exit 2; }
out="$(realpath -m "$1")"
shift
bin="$(realpath "${VELOMAR_BIN:-$BUILD_DIR/bin}")"
[ -x "$bin/velomar" ] || { echo "$bin/velomar is missing: build it first (./run)" >&2; exit 1; }
args=()
for arg in "$@"; do args+=("$(realpath "$arg")"); done

run_dir="$(dirname "$bin")/screenshot-bin"
pids=()
finish() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$run_dir"
}
trap finish EXIT
rm -rf "$run_dir"
cp -r "$bin" "$run_dir"
rm -f "$run_dir/Velomar.ini"

# The first free display from :90 on.
number=90
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
export DISPLAY=":$number"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
Xvfb "$DISPLAY" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 0.5

"$run_dir/velomar" "${args[@]}" >/dev/null 2>&1 &
viewer=$!
pids=("$viewer" "${pids[@]}")
if ! timeout 20 xdotool search --sync --onlyvisible --name "Velomar" >/dev/null 2>&1; then
  echo "no window of the viewer within 20 s" >&2
  exit 1
fi
sleep "${WAIT:-4}"
for key in ${KEYS:-}; do xdotool key "$key"; sleep 0.3; done
[ -z "${KEYS:-}" ] || sleep 1
mkdir -p "$(dirname "$out")"
import -window root "$out"
echo "$out"
