#!/bin/sh
# compare-with-spdlog.sh WORKLOAD [RUNS] [EVENTS]: nuv_workload through the module and through
# spdlog's sink (its --spdlog), one after the other, RUNS times (default 7) with EVENTS events
# each (default 200000), standard output on a regular file; a Windows build (.exe) runs under
# Wine. Prints each round's events per second and the module's ratio to spdlog, then the median
# and range of the ratios: runs side by side on a busy machine compare, single runs do not.
set -eu
workload=$1
runs=${2:-7}
events=${3:-200000}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The figures are the workload's last line on standard error, kept in a file: Wine's own
# processes may hold a pipe open long after the program has ended.
case $workload in
*.exe) run() { wine "$workload" "$@" >"$scratch/out" 2>"$scratch/err"; tail -n 1 "$scratch/err"; } ;;
*) run() { "$workload" "$@" >"$scratch/out" 2>"$scratch/err"; tail -n 1 "$scratch/err"; } ;;
esac

round=1
while [ "$round" -le "$runs" ]; do
  # Alternating which goes first, so that neither always meets the warmer machine.
  if [ $((round % 2)) -eq 1 ]; then
    module=$(run "$events"); peer=$(run --spdlog "$events")
  else
    peer=$(run --spdlog "$events"); module=$(run "$events")
  fi
  echo "$module" "$peer" | awk '{ printf "round '"$round"': module %.0f/s, spdlog %.0f/s, ratio %.3f\n", $4, $9, $4 / $9 }'
  round=$((round + 1))
done | tee "$scratch/rounds"
sed 's/.*ratio //' "$scratch/rounds" | sort -n | awk '{ r[NR] = $1 } END {
  m = NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2
  printf "module / spdlog: median %.3f [%.3f, %.3f] of %d rounds\n", m, r[1], r[NR], NR }'
