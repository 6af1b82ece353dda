#!/usr/bin/env bash
# Side-by-side timing of zephyra-wml against libwbxml's converters with
# hyperfine (whole processes, same decks, same run): compile against
# "xml2wbxml -v 1.1 -n" and decode against wbxml2xml on the benchmark decks of
# 2 KB, 200 KB and 2 MB, and check of a folder of 1,000 small decks in one
# process. Prints the mean wall and CPU (user + system) times and their ratios
# (peer time / our time); on a loaded machine the CPU times are the steadier.
#   tools/compile_vs_libwbxml.sh [BUILD_DIR] [RUNS]
# BUILD_DIR must hold a Release build with the benchmarks (default
# build/release): zephyra-wml and zephyra_bench_decks.
# Needs hyperfine and libwbxml2-utils from Debian.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-20}
tool=$build/apps/zephyra-wml/zephyra-wml
decks_tool=$build/tests/bench/zephyra_bench_decks
for peer in hyperfine xml2wbxml wbxml2xml; do
  command -v "$peer" >/dev/null || {
    echo "$peer is not installed (Debian: hyperfine, libwbxml2-utils); nothing was measured" >&2
    exit 2
  }
done
for built in "$tool" "$decks_tool"; do
  [ -x "$built" ] || { echo "$built is not built (configure $build with -DCMAKE_BUILD_TYPE=Release)" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$decks_tool" "$work"
mkdir "$work/site"
for i in $(seq 1000); do cp "$work/deck-2k.wml" "$work/site/deck-$i.wml"; done

# Mean wall and CPU seconds of the two commands (ours first), from
# hyperfine's CSV (command,mean,stddev,median,user,system,...).
measure() {
  hyperfine -N --warmup 3 --runs "$runs" --export-csv "$work/times.csv" "$@" >&2
  awk -F, 'NR > 1 { printf "%s %s ", $2, $5 + $6 } END { print "" }' "$work/times.csv"
}
report() {  # label ours_wall ours_cpu peer_wall peer_cpu
  awk -v label="$1" -v a="$2" -v ac="$3" -v b="$4" -v bc="$5" 'BEGIN {
    printf "%-21s wall: ours %8.2f ms  peer %8.2f ms  ratio %6.2fx   cpu: ours %8.2f ms  peer %8.2f ms  ratio %6.2fx\n",
           label, a * 1000, b * 1000, b / a, ac * 1000, bc * 1000, bc / ac }'
}

summary=()
for size in 2k 200k 2m; do
  deck=$work/deck-$size.wml
  read -r ours ours_cpu peer peer_cpu < <(measure "$tool compile $deck -o $work/ours.wmlc" \
                                                  "xml2wbxml -v 1.1 -n -o $work/peer.wbxml $deck")
  summary+=("$(report "compile $size" "$ours" "$ours_cpu" "$peer" "$peer_cpu")")
  read -r ours ours_cpu peer peer_cpu < <(measure "$tool compile --wbxml $deck -o $work/ours.wmlc" \
                                                  "xml2wbxml -v 1.1 -n -o $work/peer.wbxml $deck")
  summary+=("$(report "compile --wbxml $size" "$ours" "$ours_cpu" "$peer" "$peer_cpu")")
  "$tool" compile --wbxml "$deck" -o "$work/deck.wmlc"
  read -r ours ours_cpu peer peer_cpu < <(measure "$tool decode $work/deck.wmlc" \
                                                  "wbxml2xml -o $work/peer.xml $work/deck.wmlc")
  summary+=("$(report "decode $size" "$ours" "$ours_cpu" "$peer" "$peer_cpu")")
done
hyperfine -N --warmup 2 --runs "$runs" --export-csv "$work/times.csv" "$tool check $work/site" >&2
summary+=("$(awk -F, 'NR == 2 { printf "check of 1,000 decks of 2 KB: wall %.1f ms, cpu %.1f ms\n", $2 * 1000, ($5 + $6) * 1000 }' "$work/times.csv")")

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%s\n' "${summary[@]}"
