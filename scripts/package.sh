#!/usr/bin/env bash
# Builds the Debian package from the default build (build/, its binaries reused) and checks what can be
# checked: the desktop entry, the AppStream metadata, the manual pages as man renders them (no groff
# warning), the versions of the changelog and the metadata, and lintian (no error, no warning).
# The package lands in build/package/; scripts/package-smoke.sh installs and tries it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --packaging
cmake --preset default >/dev/null
cmake --build --preset default --target package

version=$(sed -nE 's/^project\(Gatewright VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
deb=build/package/gatewright_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || { echo "package: $deb was not built" >&2; exit 1; }

failed=0
check() { # what -- command...
    local what=$1
    shift 2
    local out
    if ! out=$("$@" 2>&1) || [[ -n $out ]]; then
        echo "package: $what:" >&2
        echo "$out" >&2
        failed=1
    fi
}

check "desktop entry" -- desktop-file-validate packaging/org.gatewright.Gatewright.desktop
appstreamcli validate --no-net packaging/org.gatewright.Gatewright.metainfo.xml || failed=1
for page in packaging/man/*.1; do
    # Every groff warning on: as man lays the page out for a terminal (as lintian does), and as groff
    # reads it.
    check "$page" -- bash -c "LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings=w -E UTF-8 -l -Tutf8 -Z '$page' >/dev/null"
    check "$page" -- groff -man -ww -z -Tutf8 "$page"
done
grep -q "^gatewright ($version)" packaging/changelog ||
    { echo "package: packaging/changelog has no entry for $version" >&2; failed=1; }
grep -q "<release version=\"$version\"" packaging/org.gatewright.Gatewright.metainfo.xml ||
    { echo "package: the metainfo has no release $version" >&2; failed=1; }
for page in packaging/man/*.1; do
    grep -q "^\.TH .*\"Gatewright $version\"" "$page" || { echo "package: $page is not of $version" >&2; failed=1; }
done

# lintian warns that it runs as root, which CI does.
lintian --fail-on error,warning "$deb" 2> >(grep -v "running with root privileges" >&2) || failed=1

[[ $failed -eq 0 ]] || exit 1
echo "package: $deb built and checked"
