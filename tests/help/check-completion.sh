#!/usr/bin/env bash
# Loads the bash completion into a plain bash, without bash-completion, and completes command
# lines: what it offers for options is what the host's --help names, no more and no less, and
# each place on the line gets its kind of word.
#   check-completion.sh HOST COMPLETION
set -u
host=$1
completion=$2
. "$(dirname "$0")/help-options.sh"
. "$completion"

failures=0
fail() { echo "$*" >&2; failures=$((failures + 1)); }

# What the completion offers for LINE, the cursor at its end, one a line, sorted.
offered() {
  local line=$1
  read -ra COMP_WORDS <<<"$line"
  [[ $line == *' ' ]] && COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _nuv_host
  printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort -u
}

expect() { # expect LINE WORD...: offered for LINE are exactly the WORDs
  local line=$1
  shift
  local want
  want=$(printf '%s\n' "$@" | sed '/^$/d' | sort -u)
  [ "$(offered "$line")" = "$want" ] || fail "[$line] offers [$(offered "$line" | paste -sd' ')], expected [$(echo $want)]"
}

expect_among() { # expect_among LINE WORD: WORD is among what LINE is offered
  offered "$1" | grep -qxF -- "$2" || fail "[$1] does not offer $2: [$(offered "$1" | paste -sd' ')]"
}

# Every option --help names, and only those, where options go: before run and within it.
from_help=$(help_options "$host")
from_completion=$( (offered 'nuv_host -'; offered 'nuv_host run -') | sort -u)
[ "$from_completion" = "$from_help" ] ||
  fail "options offered [$(echo $from_completion)], --help names [$(echo $from_help)]"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
touch events.txt module.so

expect 'nuv_host run --level ' error warning info debug
expect 'nuv_host run --level w' warning
expect 'nuv_host run --show-output Building ' --
expect 'nuv_host run --timeout ' ''
expect 'nuv_host run --keep-output ' ''
expect 'nuv_host run --timeout 5m --keep-output 1M Building ' --
expect 'nuv_host run Building --l' ''
expect 'nuv_host run ' ''
expect 'nuv_host --module ' events.txt module.so
expect 'nuv_host --module m' module.so
expect 'nuv_host ' run events.txt module.so
expect 'nuv_host events.txt ' events.txt module.so
expect 'nuv_host --demo --keep-' --keep-loaded
expect 'nuv_host --v' --version
expect 'nuv_host --demo --v' ''
expect 'nuv_host run --v' ''
expect_among 'nuv_host run Building -- ech' echo
expect 'nuv_host run Building -- echo e' events.txt
expect 'nuv_host --module module.so run --level error "Building" -- ls m' module.so

[ "$failures" -eq 0 ] || exit 1
echo "completion offers all of:" $from_help
