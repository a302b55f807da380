# Sourced by the checks of the host's reference: help_options HOST prints each option the
# host's --help names ("--word" or "-w", standing alone), one a line, sorted.
help_options() {
  "$1" --help | grep -oE -- '(^|[^[:alnum:]-])--?[[:alpha:]][[:alnum:]-]*' | sed 's/^[^-]*//' | sort -u
}
