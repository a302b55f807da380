#!/bin/sh
# Steps a shell script starts at once with "&" and "wait", the Windows host under Wine, into
# one file ("> log 2>&1"): the slow step has the file's row first, the quick one and the
# failing one end their commands while it runs and show their whole rows once it has ended.
# The script waits for what it must see: the slow step's message, the files the commands
# create.
#   wine-concurrent-steps.sh WINE_RUN HOST COMMAND
set -u
wine_run=$1
host=$2
command=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cp "$command" "$scratch/nuv_test_command.exe"
cat > "$scratch/steps.sh" <<EOF
cd '$scratch'
host() { '$wine_run' '$host' "\$@"; }
# A minute at most for what is waited for.
until_there() { i=0; until "\$@" || [ \$i -ge 6000 ]; do sleep 0.01; i=\$((i + 1)); done; }
host run --no-time "Step A, slow" -- ./nuv_test_command.exe wait-for-file c-ran &
until_there grep -q "Step A" log
host run --no-time "Step B, quick" -- ./nuv_test_command.exe create-file b-ran 0 &
until_there test -e b-ran
host run --no-time "Step C, fails" -- ./nuv_test_command.exe create-file c-ran 3 &
wait
echo "Done"
EOF
a="Step A, slow                                            [  OK  ]"
b="Step B, quick                                           [  OK  ]"
c="Step C, fails                                           [ FAIL ]
nuv_host: ./nuv_test_command.exe exited with status 3"
printf '%s\n%s\n%s\nDone\n' "$a" "$b" "$c" > "$scratch/b-first"
printf '%s\n%s\n%s\nDone\n' "$a" "$c" "$b" > "$scratch/c-first"

sh "$scratch/steps.sh" > "$scratch/log" 2>&1
if cmp -s "$scratch/b-first" "$scratch/log" || cmp -s "$scratch/c-first" "$scratch/log"; then
  echo "ok: into a file"
else
  echo "FAILED: into a file: a row is not whole:"
  cat "$scratch/log"
  exit 1
fi
