#!/usr/bin/env bash
# Each manual page lists exactly the options its program's --help shows, and gatewright-cli's page
# every command.
# Usage: man_pages_test.sh MAN_DIR GATEWRIGHT_CLI GATEWRIGHT_SIM [GATEWRIGHT]
set -euo pipefail
source "$(dirname "$0")/help_options.sh"
man_dir=$1 cli=$2 sim=$3 gui=${4:-}

# The options a page describes: those named in the tag line of each .TP entry.
page_options() { # $1: page
    sed 's/\\-/-/g' "$1" | awk 'tag { print; tag = 0 } /^\.TP/ { tag = 1 }' |
        grep -oE -- '--[a-z][a-z0-9-]*' | sort -u
}

check_page() { # $1: page, standard input: the options of the program's --help
    local page=$1 help described
    help=$(cat)
    described=$(page_options "$page")
    while read -r option; do
        [[ -z $option ]] || grep -qxF -- "$option" <<<"$described" || fail "$(basename "$page") lacks $option"
    done <<<"$help"
    while read -r option; do
        [[ -z $option ]] || grep -qxF -- "$option" <<<"$help" || fail "$(basename "$page") describes $option, which the program does not take"
    done <<<"$described"
}

cli_help() {
    "$cli" --help
    while read -r command; do "$cli" "$command" --help; done < <(cli_commands "$cli")
}
check_page "$man_dir/gatewright-cli.1" < <(cli_help | long_options)

cli_page=$(sed 's/\\-/-/g' "$man_dir/gatewright-cli.1")
while read -r command; do
    grep -qE "^\.B[IR]? $command( |\$)" <<<"$cli_page" || fail "gatewright-cli.1 lacks the command $command"
done < <(cli_commands "$cli")

check_page "$man_dir/gatewright-sim.1" < <("$sim" --help | long_options)
[[ -z $gui ]] || check_page "$man_dir/gatewright.1" < <(QT_QPA_PLATFORM=offscreen "$gui" --help 2>/dev/null | long_options)

[[ $failures -eq 0 ]] && echo "the manual pages match the programs' options"
exit $((failures > 0))
