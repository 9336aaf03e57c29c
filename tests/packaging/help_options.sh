# Sourced by the packaging tests: what the programs' own --help says they take.

# The long options of a CLI11 or Qt help text on standard input, one per line.
long_options() {
    sed -nE 's/^  +(-[a-zA-Z], ?)?(--[a-z][a-z0-9-]*).*/\2/p' | LC_ALL=C sort -u
}

# The subcommands listed by gatewright-cli --help.
cli_commands() { # $1: gatewright-cli
    "$1" --help | awk '/^Subcommands:/ { on = 1; next } on && /^  [a-z]/ { print $1 }'
}

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
