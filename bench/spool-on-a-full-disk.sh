#!/bin/sh
# The time a step takes to read a command's output with its spool on a disk that fills just
# past the first MiB, beside one with room for all it keeps: each round runs both, in
# alternating order, each on a tmpfs of its own in a private mount namespace (as root).
#   bench/spool-on-a-full-disk.sh HOST [SIZE] [ROUNDS]
# SIZE is what the command writes after its first MiB, as head -c takes it (default 2G);
# ROUNDS default 3. Prints one line a run: the disk, the seconds, the host's status.
set -eu
host=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
size=${2:-2G}
rounds=${3:-3}
[ "$(id -u)" -eq 0 ] || { echo "$0: mounting a tmpfs needs root" >&2; exit 2; }

# Lines of 77 bytes, as a build log has them: the first MiB and 37 bytes, then, after a pause
# that has the step read those 37 bytes alone, the rest in the pipe's large reads. The end
# then holds those few bytes when the next read finds the disk full.
lines="yes 'compiling one source file of many, with the usual flags and some warnings'"
command="$lines | head -c 1048613; sleep 0.2; $lines | head -c $size"

run() { # run LABEL TMPFS_SIZE
  unshare -m sh -c '
    folder=$(mktemp -d)
    mount -t tmpfs -o size="$1" nuv-bench-spool "$folder"
    start=$(date +%s.%N)
    TMPDIR=$folder "$2" run --no-time "Output" -- sh -c "$3" > /dev/null 2>&1 && status=0 || status=$?
    end=$(date +%s.%N)
    umount "$folder"; rmdir "$folder"
    printf "%s %.2f s, status %s\n" "$4" "$(echo "$end - $start" | bc)" "$status"' \
    sh "$2" "$host" "$command" "$1"
}

i=0
while [ $i -lt "$rounds" ]; do
  if [ $((i % 2)) -eq 0 ]; then
    run "full past the first MiB:" 1040k
    run "with room:              " 64m
  else
    run "with room:              " 64m
    run "full past the first MiB:" 1040k
  fi
  i=$((i + 1))
done
