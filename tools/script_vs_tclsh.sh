#!/usr/bin/env bash
# Speed of the script interpreter beside tclsh (Debian tcl8.6): the same two
# loops, a counting loop and a loop that builds a text, run N times round by
# zephyra-script and by tclsh, each measured as CPU time (user + system) of the
# whole process, best of REPEAT runs (the machine may be shared). Tcl is run
# twice: at the top level, where its variables are looked up by name as the
# script language's are, and inside a proc, where Tcl compiles them to slots.
# Statements per second count two statements per round of the counting loop
# (the `let` and the closing brace that tests the condition) and three per
# round of the building loop, for both.
#   tools/script_vs_tclsh.sh [BUILD_DIR] [N] [REPEAT]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
rounds=${2:-2000000}
repeat=${3:-3}
tool=$build/apps/zephyra-script/zephyra-script
tclsh=$(command -v tclsh8.6 || command -v tclsh || true)
if [ -z "$tclsh" ]; then
  echo "tclsh is not installed: install tcl8.6 (scripts/setup.sh test does) to compare" >&2
  exit 2
fi
[ -x "$tool" ] || { echo "$tool is not built" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/count.scr" <<SCR
function main
{
  let \$i = 0
  while (\$i < $rounds)
  {
    let \$i += 1
  }
}
SCR
cat > "$work/build.scr" <<SCR
function main
{
  let \$i = 0
  let \$s = ""
  while (\$i < $rounds)
  {
    let \$s += "x"
    let \$i += 1
  }
}
SCR
printf 'set i 0\nwhile {$i < %d} {incr i}\n' "$rounds" > "$work/count.tcl"
printf 'set i 0\nset s ""\nwhile {$i < %d} {append s x; incr i}\n' "$rounds" > "$work/build.tcl"
printf 'proc run {} {set i 0\nwhile {$i < %d} {incr i}}\nrun\n' "$rounds" > "$work/count-proc.tcl"
printf 'proc run {} {set i 0; set s ""\nwhile {$i < %d} {append s x; incr i}}\nrun\n' "$rounds" > "$work/build-proc.tcl"

# The best CPU time in seconds of REPEAT runs of a command.
best_cpu() {
  local best="" t
  for _ in $(seq "$repeat"); do
    /usr/bin/time -o "$work/time" -f '%U %S' "$@" >/dev/null 2>&1
    t=$(awk '{print $1 + $2}' "$work/time")
    if [ -z "$best" ] || awk "BEGIN{exit !($t < $best)}"; then best=$t; fi
  done
  echo "$best"
}

rate() { awk -v n="$1" -v s="$2" 'BEGIN{ if (s <= 0) s = 0.01; printf "%.1f", n / s / 1e6 }'; }

printf '%-10s %-22s %9s %14s\n' loop runner "cpu s" "M statements/s"
for loop in count build; do
  per_round=2
  [ "$loop" = build ] && per_round=3
  statements=$((rounds * per_round))
  ours=$(best_cpu "$tool" run "$work/$loop.scr" --max-statements $((statements + 100)))
  top=$(best_cpu "$tclsh" "$work/$loop.tcl")
  proc=$(best_cpu "$tclsh" "$work/$loop-proc.tcl")
  printf '%-10s %-22s %9s %14s\n' "$loop" zephyra-script "$ours" "$(rate $statements "$ours")"
  printf '%-10s %-22s %9s %14s\n' "$loop" "tclsh (top level)" "$top" "$(rate $statements "$top")"
  printf '%-10s %-22s %9s %14s\n' "$loop" "tclsh (proc)" "$proc" "$(rate $statements "$proc")"
  awk -v a="$ours" -v b="$top" -v c="$proc" -v l="$loop" \
    'BEGIN{ if (b <= 0) b = 0.01; if (c <= 0) c = 0.01; printf "%-10s time ratio zephyra-script / tclsh: %.2f (top level), %.2f (proc)\n", l, a / b, a / c }'
done
