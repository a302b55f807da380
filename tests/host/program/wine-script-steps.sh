#!/bin/sh
# A shell script that runs the Windows host under Wine once per step, with lines of its own
# between the steps, a step that fails and a replay with a bad line, its output sent where a
# script's output goes: a file ("> log 2>&1"), a pipe ("2>&1 | cat"), and a terminal (a tmux
# pane), where each Wine run has a Win32 console of its own. Each gets one row per message,
# tag, report and line, and no empty row.
#   wine-script-steps.sh WINE_RUN HOST COMMAND
set -u
wine_run=$1
host=$2
command=$3
socket=nuv-script-steps-$$
scratch=$(mktemp -d)
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$scratch"' EXIT
failures=0

# The steps find the command and the events beside them, so that the reports name them
# as written here.
cp "$command" "$scratch/nuv_test_command.exe"
printf 'info Replaying\nbogus\nresult ok\n' > "$scratch/events.txt"
cat > "$scratch/steps.sh" <<EOF
cd '$scratch'
host() { '$wine_run' '$host' "\$@"; }
echo "Steps of the build"
host run --no-time "Configuring" -- ./nuv_test_command.exe exit 0
echo "Configured"
host run --no-time "Building" -- ./nuv_test_command.exe write-both || echo "Building failed with status \$?"
host events.txt || echo "The replay ended with status \$?"
host run --no-time --level warning "Checking" -- ./nuv_test_command.exe exit 0
echo "Done"
EOF
cat > "$scratch/expected" <<'EOF'
Steps of the build
Configuring                                             [  OK  ]
Configured
Building                                                [ FAIL ]
out 1
err 2
out 3
err 4
nuv_host: ./nuv_test_command.exe exited with status 1
Building failed with status 1
Replaying                                               [  OK  ]
nuv_host: events.txt:2: unknown event word "bogus" (expected error, warning, info, debug or result)
The replay ended with status 1
Checking                                                [  OK  ]
Done
EOF

expect_rows() { # NAME EXPECTED ACTUAL
  if cmp -s "$2" "$3"; then
    echo "ok: $1"
  else
    echo "FAILED: $1: the rows differ from those expected:"
    diff "$2" "$3"
    failures=$((failures + 1))
  fi
}

sh "$scratch/steps.sh" > "$scratch/file" 2>&1
expect_rows "into a file" "$scratch/expected" "$scratch/file"

sh "$scratch/steps.sh" 2>&1 | cat > "$scratch/pipe"
expect_rows "through a pipe" "$scratch/expected" "$scratch/pipe"

printf 'An earlier run\n' > "$scratch/appended"
sh "$scratch/steps.sh" >> "$scratch/appended" 2>&1
{ printf 'An earlier run\n'; cat "$scratch/expected"; } > "$scratch/appended-expected"
expect_rows "appended to a file" "$scratch/appended-expected" "$scratch/appended"

# On the terminal the rows stand from the top, and the cursor at the start of the row after
# them: the pane shows an empty row there, then nothing.
tmux -L "$socket" new-session -d -s test -x 150 -y 40 \
  "sh '$scratch/steps.sh'; tmux -L '$socket' wait-for -S steps-done; sleep 60"
# Five minutes at most: a script that never ends fails the comparison below.
timeout 300 tmux -L "$socket" wait-for steps-done
tmux -L "$socket" capture-pane -p -t test > "$scratch/screen"
rows=$(wc -l < "$scratch/expected")
head -n "$rows" "$scratch/screen" > "$scratch/terminal"
expect_rows "on the Wine console" "$scratch/expected" "$scratch/terminal"
if [ -n "$(tail -n +"$((rows + 1))" "$scratch/screen" | tr -d ' \n')" ]; then
  echo "FAILED: on the Wine console: more rows than expected:"
  cat "$scratch/screen"
  failures=$((failures + 1))
fi

[ $failures -eq 0 ]
