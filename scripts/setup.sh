#!/usr/bin/env bash
# Installs the Debian packages that Zephyra needs, only those that are missing.
#   scripts/setup.sh run    what building and running the program needs
#   scripts/setup.sh test   that plus the test, benchmark and fuzzing tools
set -euo pipefail

# Qt 6 draws the phones' displays (its offscreen platform, in libqt6gui6,
# needs no display); the two font packages hold the free fonts that stand in
# for the handsets' Windows faces.
# Standalone Asio (headers only) carries the local server's sockets; libcurl
# (with OpenSSL) carries the phones' HTTP and HTTPS requests; Qt Multimedia
# plays the phones' key clicks.
RUN_PACKAGES=(cmake make g++ pkg-config qt6-base-dev qt6-multimedia-dev fonts-liberation fonts-dejavu-core
              libasio-dev libcurl4-openssl-dev)
# curl, nginx and wrk are the peers of the server's load script; the tests'
# own HTTPS server uses OpenSSL and makes its certificate with openssl;
# hyperfine times zephyra-wml against libwbxml (tools/compile_vs_libwbxml.sh);
# tclsh (tcl8.6) is the peer of the script interpreter's speed comparison.
TEST_PACKAGES=(libgtest-dev libbenchmark-dev clang libclang-rt-14-dev libwbxml2-utils imagemagick
               curl nginx-light wrk libssl-dev openssl hyperfine
               tcl8.6)

packages=("${RUN_PACKAGES[@]}")
if [ "${1:-run}" = test ]; then packages+=("${TEST_PACKAGES[@]}"); fi

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
echo "setup: installing ${missing[*]}"
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
for p in "${missing[@]}"; do
  installed "$p" || { echo "setup: package $p did not install" >&2; exit 1; }
done
