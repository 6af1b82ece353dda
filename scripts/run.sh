#!/usr/bin/env bash
# Installs what is missing, builds Zephyra and runs it: the WML checker on
# the sample deck (or on the decks given as arguments), and for each valid
# deck its first card as the reference handset shows it; then the phone,
# on the default phone with the sample site (or the first deck given). On a
# machine without a display the phone is drawn into a picture instead.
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

phone=build/release/apps/zephyra-phone/zephyra-phone
phone_args=()
[ $# -gt 0 ] && phone_args=("$1")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  shot=build/release/phone.png
  "$phone" "${phone_args[@]}" --shot "$shot" || exit 1
  echo "Kein Bildschirm: das Telefon ist als Bild in $shot gezeichnet"
else
  "$phone" "${phone_args[@]}" || status=1
fi
exit $status
