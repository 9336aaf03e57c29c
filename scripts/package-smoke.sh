#!/usr/bin/env bash
# Installs the package that scripts/package.sh built on this machine, uses the installed programs as a
# user would (gatewright-cli on a copy of an example; gatewright offscreen, once, with a fresh HOME), and
# removes the package again: its files must be gone, the user's data must stay.
# Usage: scripts/package-smoke.sh [PACKAGE.deb]
set -euo pipefail
cd "$(dirname "$0")/.."

deb=${1:-$(ls build/package/gatewright_*.deb | tail -n 1)}
deb=$(realpath "$deb")
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive

work=$(mktemp -d)
gui_pid=
cleanup() {
    [[ -z $gui_pid ]] || kill "$gui_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "package-smoke: $*" >&2
    exit 1
}

# A package of the same version left by an earlier run would not be replaced: remove it first.
if dpkg-query -W -f='${Status}' gatewright 2>/dev/null | grep -q "install ok installed"; then
    "${sudo_cmd[@]}" dpkg --purge gatewright >/dev/null
fi
# dpkg alone where the libraries are there (a build machine's are); apt-get brings them where not.
if ! "${sudo_cmd[@]}" dpkg -i "$deb" >/dev/null 2>"$work/dpkg.log"; then
    "${sudo_cmd[@]}" apt-get install -f -y -qq --no-install-recommends >/dev/null
fi
dpkg-query -W -f='${Status}' gatewright | grep -q "install ok installed" ||
    { cat "$work/dpkg.log" >&2; fail "the package did not install"; }
dpkg-query -L gatewright >"$work/files"
echo "package-smoke: installed $(basename "$deb"), $(wc -l <"$work/files") paths"

# The programs, as a user with a home of their own and nothing set.
mkdir "$work/home"
as_user() { env -u XDG_DATA_HOME -u GATEWRIGHT_HOME HOME="$work/home" "$@"; }
shared=/usr/share/gatewright

cp -r "$shared/examples/sample-ip" "$work/sample-ip"
rm -r "$work/sample-ip/bin"
as_user gatewright-cli build "$work/sample-ip" >/dev/null
for bank in "$shared"/examples/sample-ip/bin/*.bin; do
    cmp "$bank" "$work/sample-ip/bin/$(basename "$bank")" || fail "gatewright-cli built another $(basename "$bank")"
done
as_user gatewright-cli inspect "$work/sample-ip/bin/bank3.bin" >/dev/null
for page in gatewright gatewright-cli gatewright-sim; do
    man -w "$page" >/dev/null || fail "no manual page for $page"
done
bash -c 'source /usr/share/bash-completion/completions/gatewright-cli && complete -p gatewright-cli' >/dev/null

data="$work/home/.local/share/gatewright"
as_user env QT_QPA_PLATFORM=offscreen gatewright >"$work/gui.log" 2>&1 &
gui_pid=$!
for _ in $(seq 100); do
    [[ -f $data/LANGUAGE/Italiano.lng && -d $data/PROJECTS && -d $data/MASTER ]] && break
    kill -0 "$gui_pid" 2>/dev/null || { cat "$work/gui.log" >&2; fail "gatewright ended at start"; }
    sleep 0.2
done
[[ -f $data/LANGUAGE/Italiano.lng ]] || { cat "$work/gui.log" >&2; fail "no program directory in $data"; }
sleep 1 # the main window and the modal windows made
kill -0 "$gui_pid" 2>/dev/null || { cat "$work/gui.log" >&2; fail "gatewright ended after start"; }
kill "$gui_pid" && wait "$gui_pid" 2>/dev/null || true
gui_pid=
for name in PROJECTS LANGUAGE MASTER Gatewright.xml; do
    [[ ! -e /usr/bin/$name ]] || fail "/usr/bin/$name was made beside the executable"
done
echo "package-smoke: gatewright-cli built the sample; gatewright made $data"

"${sudo_cmd[@]}" dpkg --purge gatewright >/dev/null
while read -r path; do
    [[ -d $path || ! -e $path ]] || fail "$path is left after removal"
done <"$work/files"
for dir in "$shared" /usr/share/doc/gatewright; do
    [[ ! -e $dir ]] || fail "$dir is left after removal"
done
[[ -f $data/LANGUAGE/Italiano.lng ]] || fail "the removal took the user's data"
echo "package-smoke: removed; no file of the package is left, the user's data stays"
