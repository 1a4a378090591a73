#!/usr/bin/env bash
# Shared by ./run and ./test: installs the Debian packages the build needs
# (only those missing), configures and builds the build trees.
set -euo pipefail

VELOMAR_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The trees, each always configured the same way, so that none is compiled
# anew because the other script configured it otherwise:
# build/: the release, g++ with the core compiled with a profile of its own
# work (cmake/profile_guided.cmake); ./run builds the viewer here, ./test only
# velomar-info, to compare it with the plain tree's.
BUILD_DIR="${VELOMAR_ROOT}/build"
RELEASE_OPTIONS=(-DVELOMAR_PGO=ON)
# build-test/: g++ without the profile (a changed core source is compiled
# again in seconds); ./test builds and runs every test here.
TEST_DIR="${VELOMAR_ROOT}/build-test"
TEST_OPTIONS=(-DVELOMAR_PGO=OFF)
# build-fuzz/: clang with AddressSanitizer and UndefinedBehaviorSanitizer; the
# fuzz targets and the core's tests.
FUZZ_DIR="${VELOMAR_ROOT}/build-fuzz"
FUZZ_OPTIONS=(-DVELOMAR_FUZZ=ON -DVELOMAR_TESTS=ON -DVELOMAR_BENCH=OFF)

# Packages for building and testing the core and the command-line tool.
VELOMAR_PACKAGES=(
  cmake ninja-build g++ pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev llvm  # llvm-symbolizer: sanitizer reports name files and lines
  python3
  qt6-base-dev libgl-dev fonts-dejavu-core qt6-translations-l10n
  libjpeg62-turbo-dev liblz4-dev libexpat1-dev libsqlite3-dev
  libproj-dev proj-data  # the geoid of EGM96 (egm96_15.gtx) through PROJ
  gdal-bin gpsbabel libxml2-utils
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# configure_tree DIR CMAKE_OPTION...
configure_tree() {
  local dir="$1"; shift
  cmake -S "$VELOMAR_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
}

# build_tree DIR [TARGET...]: all targets when none is named.
build_tree() {
  local dir="$1"; shift
  cmake --build "$dir" -j "$(nproc)" ${1:+--target "$@"}
}

# configure_and_build DIR CMAKE_OPTION...
configure_and_build() {
  configure_tree "$@"
  build_tree "$1"
}

# The trees above, configured as they always are (the compiler is taken when a
# tree is configured for the first time).
configure_release_tree() { CXX=g++ configure_tree "$BUILD_DIR" "${RELEASE_OPTIONS[@]}"; }
configure_test_tree() { CXX=g++ configure_tree "$TEST_DIR" "${TEST_OPTIONS[@]}"; }
configure_fuzz_tree() { CC=clang CXX=clang++ configure_tree "$FUZZ_DIR" "${FUZZ_OPTIONS[@]}"; }
