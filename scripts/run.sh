#!/usr/bin/env bash
# Installs what is missing, builds Zephyra and runs it: the WML checker on
# the sample deck (or on the decks given as arguments), and for each valid
# deck its first card as the reference handset shows it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh run
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DZEPHYRA_TESTS=OFF -DZEPHYRA_BENCH=OFF >/dev/null
cmake --build build/release -j "$(nproc)" >/dev/null

decks=("$@")
[ ${#decks[@]} -gt 0 ] || decks=(samples/welcome.wml)
status=0
for deck in "${decks[@]}"; do
  if build/release/apps/zephyra-wml/zephyra-wml check "$deck"; then
    echo "$deck: gültiges WML 1.1"
    build/release/apps/zephyra-wml/zephyra-wml render "$deck" --text | sed 's/^/  /' || status=1
  else
    status=1
  fi
done
exit $status
