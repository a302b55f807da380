#!/bin/sh
# The Windows host under Wine on a console (a tmux pane), running a command that Ctrl-C
# interrupts: the host stays, waits, shows the failure and exits with the status of a
# process that Ctrl-C ended, also where Wine ends the command with status 0.
#   wine-console-interrupt.sh WINE_RUN HOST COMMAND
set -u
wine_run=$1
host=$2
command=$3
socket=nuv-host-interrupt-$$
scratch=$(mktemp -d)
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$scratch"' EXIT

screen() { tmux -L "$socket" capture-pane -p -t test; }
# Waits, a minute at most, until the pane shows the text.
wait_for() {
  tries=0
  until screen | grep -q "$1"; do
    tries=$((tries + 1))
    [ $tries -gt 600 ] && return 1
    sleep 0.1
  done
}

tmux -L "$socket" new-session -d -s test -x 160 -y 30 \
  "'$wine_run' '$host' run Waiting -- '$command' wait-for-interrupt; echo \"EXIT=\$?\"; sleep 60"
if ! wait_for ready; then
  echo "FAILED: the command did not start:"
  screen
  exit 1
fi
tmux -L "$socket" send-keys -t test C-c
if ! wait_for "EXIT="; then
  echo "FAILED: the host did not end after the interrupt:"
  screen
  exit 1
fi
screen
# 0xC000013A, STATUS_CONTROL_C_EXIT, of which a Unix exit status keeps the low byte.
screen | grep -q "\[ FAIL \]" && screen | grep -q "after an interrupt" && screen | grep -q "EXIT=58"
