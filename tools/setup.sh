#!/usr/bin/env bash
# Installs the Debian packages Vemo needs, and only those that are missing.
# This file is the one list of system packages the project depends on.
#   tools/setup.sh          packages for building, testing and running (the tests use
#                           python3, netpbm's pcxtoppm and clang-format 14 too)
#   tools/setup.sh --tools  also the packages the asset regeneration tools use
#   tools/setup.sh --fuzz   also clang with its libFuzzer and sanitizer runtimes (`make fuzz`)
set -euo pipefail

build_packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsqlite3-dev libshp-dev zlib1g-dev libcups2-dev
  libexpat1-dev libminizip-dev libxlsxwriter-dev  # spreadsheet tables in, workbooks out
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  python3 netpbm clang-format
  shapelib  # dbfdump, the figure the DBF import benchmark is held against
  mawk      # the awk the list benchmarks are held against (the ASCII import, vemo-plz)
  cups      # the print service the print queue tests start privately
  python3-openpyxl  # the reader the tests check vemo-plz's workbooks with
)
tool_packages=(
  console-setup-linux gmt gmt-gshhg-high nodejs npm
  r-cran-maps gir1.2-gweather-4.0 python3-gi
)
fuzz_packages=(clang libclang-rt-dev)

wanted=("${build_packages[@]}")
if [[ "${1:-}" == "--tools" ]]; then
  wanted+=("${tool_packages[@]}")
fi
if [[ "${1:-}" == "--fuzz" ]]; then
  wanted+=("${fuzz_packages[@]}")
fi

missing=()
for p in "${wanted[@]}"; do
  # Node.js from other sources (NodeSource) brings npm itself and conflicts with Debian's.
  if [[ "$p" == npm ]] && command -v npm >/dev/null; then continue; fi
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
