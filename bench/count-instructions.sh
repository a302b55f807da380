#!/bin/sh
# count-instructions.sh VALGRIND WORKLOAD: instructions per event of WORKLOAD (nuv_workload),
# counted by callgrind on /dev/null, a regular file and a pseudo-terminal: the instructions of a
# run of 100000 events less those of a run of none, over 100000. Callgrind counts the same for
# the same binary and input whatever the machine's load, so one run of each is enough.
set -eu
valgrind=$1
workload=$2
events=100000
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# instructions OUTPUT N: the program's instructions for N events on the output.
instructions() {
  profile=$scratch/callgrind.$1.$2
  case $1 in
  null) "$valgrind" --tool=callgrind --callgrind-out-file="$profile" "$workload" "$2" >/dev/null 2>&1 ;;
  file) "$valgrind" --tool=callgrind --callgrind-out-file="$profile" "$workload" "$2" >"$scratch/out" 2>/dev/null ;;
  # The core writes terminal sequences only where TERM names a terminal that takes them.
  pty) TERM=xterm script -qec "'$valgrind' --tool=callgrind --callgrind-out-file='$profile' '$workload' $2 2>/dev/null" /dev/null >/dev/null ;;
  esac
  sed -n 's/^summary: *//p' "$profile"
}

echo "instructions per event (callgrind, nuv_workload $events against 0)"
for output in null file pty; do
  none=$(instructions $output 0)
  some=$(instructions $output $events)
  printf '  %-5s %d\n' "$output" $(((some - none) / events))
done
