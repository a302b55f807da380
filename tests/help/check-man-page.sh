#!/bin/sh
# Renders the manual page as man shows it and checks that it renders without a warning and
# names every option the host's --help names.
#   check-man-page.sh HOST PAGE
set -eu
host=$1
page=$2
. "$(dirname "$0")/help-options.sh"

warnings=$(mktemp)
trap 'rm -f "$warnings"' EXIT
rendered=$(MANWIDTH=80 MANPAGER=cat man --warnings -l "$page" 2>"$warnings")
if [ -s "$warnings" ]; then
  echo "man -l $page warns:" >&2
  cat "$warnings" >&2
  exit 1
fi
[ -n "$rendered" ] || { echo "man -l $page shows nothing" >&2; exit 1; }

options=$(help_options "$host")
[ -n "$options" ] || { echo "$host --help names no option" >&2; exit 1; }
missing=''
for option in $options; do
  printf '%s\n' "$rendered" | grep -qE -- "(^|[^[:alnum:]-])$option([^[:alnum:]-]|\$)" || missing="$missing $option"
done
if [ -n "$missing" ]; then
  echo "$page lacks what --help names:$missing" >&2
  exit 1
fi
echo "$page names all of:" $options
