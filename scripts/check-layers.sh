#!/usr/bin/env bash
# Checks the layers of src/: fails when a file includes one of a layer above its own, or when a file that
# must build without Qt (core, the Qt-free platform part, the CLI, the simulator) includes Qt or a file
# that needs it.
#
#   core  <-  platform  <-  ui  <-  app          cli and sim over core and platform
#
# A file's layer is the top folder it lies in (core/, platform/, ui/, app/, cli/, sim/), and its folder's
# CMakeLists.txt must add it to that layer's target (see src/CMakeLists.txt). A header goes with the .cpp
# of the same name beside it; a header without one is listed in the CMakeLists.txt under its target like
# a source.
#
# Usage: scripts/check-layers.sh [--graph]
#   --graph  also prints the includes between folders, each folder tagged with its layer, and between
#            layers, with how many #include lines each arrow stands for.
set -euo pipefail
cd "$(dirname "$0")/../src"

show_graph=false
[[ "${1:-}" == "--graph" ]] && show_graph=true

# Target -> layer, and whether the target builds without Qt.
declare -A layer_of_target=(
    [gw_core]=core
    [gw_platform]=platform [gw_platform_qt]=platform
    [gw_ui]=ui
    [gw_app]=app [gatewright]=app
    [gatewright-cli]=cli
    [gw_sim]=sim [gatewright-sim]=sim
)
declare -A qt_free_target=([gw_core]=1 [gw_platform]=1 [gatewright-cli]=1 [gw_sim]=1 [gatewright-sim]=1)

# What each layer may include besides itself.
declare -A may_include=(
    [core]=""
    [platform]="core"
    [ui]="core platform"
    [app]="core platform ui"
    [cli]="core platform"
    [sim]="core platform"
)

# File -> target, from target_sources / add_library / add_executable in each folder's CMakeLists.txt.
declare -A target_of=()
while read -r file target; do
    target_of[$file]=$target
done < <(
    for list in $(find . -mindepth 2 -name CMakeLists.txt | sed 's|^\./||' | sort); do
        awk -v dir="$(dirname "$list")" '
            { sub(/#.*/, ""); text = text " " $0 }
            END {
                gsub(/\(/, " ( ", text); gsub(/\)/, " ) ", text)
                n = split(text, tok, /[ \t]+/)
                for (i = 1; i <= n; i++) {
                    if (tok[i] !~ /^(target_sources|add_library|add_executable)$/ || tok[i + 1] != "(") continue
                    target = tok[i + 2]
                    for (i += 3; i <= n && tok[i] != ")"; i++)
                        if (tok[i] ~ /\.(cpp|hpp)$/) print dir "/" tok[i], target
                }
            }' "$list"
    done
)

failures=0
fail() {
    echo "$1" >&2
    failures=$((failures + 1))
}

# Sets `found` to the target of file $1, or to nothing.
target_for() {
    found=${target_of[$1]:-}
    if [[ -z "$found" && "$1" == *.hpp ]]; then found=${target_of[${1%.hpp}.cpp]:-}; fi
}

declare -A folder_edges=() layer_edges=()
mapfile -t files < <(find . -name '*.cpp' -o -name '*.hpp' | sed 's|^\./||' | sort)

for file in "${files[@]}"; do
    target_for "$file"
    target=$found
    if [[ -z "$target" ]]; then
        fail "src/$file: in no target; add it to src/${file%/*}/CMakeLists.txt (a header without a .cpp too)"
        continue
    fi
    layer=${layer_of_target[$target]:-}
    if [[ -z "$layer" ]]; then
        fail "src/$file: target $target has no layer; name it in scripts/check-layers.sh"
        continue
    fi
    qt_free=${qt_free_target[$target]:-}
    # The folder tells the layer: core/, platform/ (platform/qt/ on Qt), ui/, app/, cli/, sim/.
    case "$file" in
    platform/qt/*) folder_layer=platform ;;
    *) folder_layer=${file%%/*} ;;
    esac
    if [[ "$folder_layer" != "$layer" ]]; then
        fail "src/$file lies in the $folder_layer layer's folder but is built into $target ($layer)"
    fi

    while IFS= read -r line; do
        if [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<(Q[A-Za-z]*|Qt[A-Za-z]*/[^>]*)\> ]]; then
            [[ -n "$qt_free" ]] &&
                fail "src/$file ($target, no Qt) includes <${BASH_REMATCH[1]}>"
            continue
        fi
        [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]] || continue
        included=${BASH_REMATCH[1]}
        if [[ ! -f "$included" ]]; then
            included=${file%/*}/$included
            [[ -f "$included" ]] || continue
        fi
        [[ "$included" == "$file" ]] && continue
        target_for "$included"
        to_target=$found
        [[ -z "$to_target" ]] && continue # reported as a file of its own
        to_layer=${layer_of_target[$to_target]:-}

        if [[ "$to_layer" != "$layer" && " ${may_include[$layer]} " != *" $to_layer "* ]]; then
            fail "src/$file ($layer) includes src/$included ($to_layer): a layer includes only its own files and those of the layers below it"
        elif [[ -n "$qt_free" && -z "${qt_free_target[$to_target]:-}" ]]; then
            fail "src/$file ($target, no Qt) includes src/$included ($to_target, built on Qt)"
        fi

        from_folder=${file%/*}
        to_folder=${included%/*}
        if [[ "$from_folder($layer)" != "$to_folder($to_layer)" ]]; then
            key="$from_folder($layer) -> $to_folder($to_layer)"
            folder_edges[$key]=$((${folder_edges[$key]:-0} + 1))
        fi
        if [[ "$layer" != "$to_layer" ]]; then
            key="$layer -> $to_layer"
            layer_edges[$key]=$((${layer_edges[$key]:-0} + 1))
        fi
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include' "$file")
done

if $show_graph; then
    echo "Includes between folders (folder(layer) -> folder(layer): #include lines):"
    for key in "${!folder_edges[@]}"; do
        echo "  $key: ${folder_edges[$key]}"
    done | sort
    echo "Includes between layers:"
    for key in "${!layer_edges[@]}"; do
        echo "  $key: ${layer_edges[$key]}"
    done | sort
fi

if ((failures > 0)); then
    echo "check-layers: $failures problem(s); the layers: core <- platform <- ui <- app, cli and sim over core and platform" >&2
    exit 1
fi
echo "check-layers: ${#files[@]} files, every include within its layer or below it"
