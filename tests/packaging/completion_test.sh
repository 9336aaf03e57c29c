#!/usr/bin/env bash
# gatewright-cli's bash completion offers each command and option the program takes, the values of the
# options that have a fixed set, and folders or files where a command wants one.
# Usage: completion_test.sh COMPLETION_FILE GATEWRIGHT_CLI
set -uo pipefail
export LC_ALL=C
source "$(dirname "$0")/help_options.sh"
source "$1"
cli=$2

# What completing the last word offers, one per line, sorted.
offers() {
    COMP_WORDS=(gatewright-cli "$@")
    COMP_CWORD=$#
    COMPREPLY=()
    _gatewright_cli
    [[ ${#COMPREPLY[@]} -eq 0 ]] || printf '%s\n' "${COMPREPLY[@]}" | sort
}

expect() { # expected offers (space-separated) -- words
    local expected=$1
    shift 2
    local got
    got=$(offers "$@" | tr '\n' ' ' | sed 's/ $//')
    [[ $got == "$expected" ]] || fail "completing '$*' offers '$got', not '$expected'"
}

while read -r command; do
    grep -qxF -- "$command" <<<"$(offers "${command:0:3}")" || fail "the command $command is not offered"
    offered=$(offers "$command" --)
    while read -r option; do
        grep -qxF -- "$option" <<<"$offered" || fail "$command $option is not offered"
    done < <("$cli" "$command" --help | long_options)
done < <(cli_commands "$cli")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/my project" && touch "$work/bank3.bin"
cd "$work"

expect "--parity" -- scan --par
expect "even none odd" -- scan --parity ""
expect "9600" -- scan --baud 96
expect "5x 7x" -- scan --fix-c ""
expect "" -- scan --ip 192
expect "--app-reset --append" -- scan --app-reset --ap
expect "" -- decode 68
expect "my project" -- build my
expect "my project" -- scan --save my
expect "bank3.bin" -- inspect --json bank
expect "" -- ede "my project" x.csv --name ""
expect "my project" -- export-meters my
expect "bank3.bin" -- import-meters --dry-run "my project" bank
expect "" -- apply-template "my project" --to ""

[[ $failures -eq 0 ]] && echo "the completion offers what the program takes"
exit $((failures > 0))
