#!/bin/sh
# The Windows host under Wine, its standard output on the Unix side where a Windows program
# cannot look: a pipe whose reader has gone, on which a zero-byte write still succeeds while
# real writes fail (error 233), and a file that reaches its size limit (the shell ignores
# SIGXFSZ, as the native host does itself; Wine cannot).
#   wine-unix-streams.sh WINE_RUN HOST
# The gone reader must end the host quietly with status 1, as a Windows writer to a closed
# pipe ends; the full file with status 2 and one line on standard error naming the cause.
set -u
wine_run=$1
host=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

expect_refused_write() {
  name=$1 status=$2 errors=$3
  lines=$(wc -l < "$errors")
  if [ "$status" != 2 ] || [ "$lines" != 1 ] || ! grep -Eq '^nuv_host: standard output: .+ \(error [0-9]+\)$' "$errors"; then
    echo "FAILED: $name: status $status, standard error:"
    cat "$errors"
    failures=$((failures + 1))
  else
    echo "ok: $name: $(cat "$errors")"
  fi
}

# A Wine server that outlives the limits below, which would end one started under them.
"$wine_run" "$host" --version > /dev/null

# A pipe whose reader has gone before the host starts: the reader opens the FIFO and leaves.
mkfifo "$scratch/pipe"
(exec 0< "$scratch/pipe") &
exec 3> "$scratch/pipe"
wait $!
"$wine_run" "$host" --demo 1>&3 2> "$scratch/errors"
status=$?
if [ $status != 1 ] || [ -s "$scratch/errors" ]; then
  echo "FAILED: pipe whose reader has gone: status $status, standard error:"
  cat "$scratch/errors"
  failures=$((failures + 1))
else
  echo "ok: pipe whose reader has gone: status 1, nothing reported"
fi
exec 3>&-

i=0
while [ $i -lt 2000 ]; do
  echo "info message $i"
  i=$((i + 1))
done > "$scratch/events"
(trap '' XFSZ; ulimit -f 8; exec "$wine_run" "$host") < "$scratch/events" > "$scratch/output" 2> "$scratch/errors"
expect_refused_write "file-size limit" $? "$scratch/errors"
if [ "$(wc -c < "$scratch/output")" -gt 4096 ]; then
  echo "FAILED: file-size limit: the output grew past the limit"
  failures=$((failures + 1))
fi

[ $failures -eq 0 ]
