#!/bin/bash
# The layers' include rule, checked over every source file under SRC_DIR:
#   protocol  plain C++: its own folder, no Qt at all
#   core      protocol and core; Qt headers of QtCore (and the other non-graphical modules) only
#   session   protocol, core and session; the same Qt rule as core
#   ui        everything but app
#   app/cli   protocol, core, session and app/cli; the same Qt rule as core
#   app       everything
# Nowhere an include that climbs out of its folder with "..". The build already fails on an
# upward include (each layer's include root holds only the folders it may see); this also
# catches what a root cannot: Qt Gui and Qt Widgets headers, found on every Qt include path.
#
# Usage: check-layers.sh SRC_DIR QT_HEADERS_DIR
# Prints each offending line as FILE:LINE: reason, and fails when there is one.
set -u
src="${1:?usage: check-layers.sh SRC_DIR QT_HEADERS_DIR}"
qt="${2:?usage: check-layers.sh SRC_DIR QT_HEADERS_DIR}"
failures=0

fail() {
    echo "$1: $2"
    failures=$((failures + 1))
}

# The Qt module a bare or qualified Qt header comes from, as the folder it lives in.
qt_module() {
    local header="$1"
    if [[ "$header" == Qt*/* ]]; then
        echo "${header%%/*}"
        return
    fi
    local module
    for module in QtCore QtNetwork QtDBus QtSql QtConcurrent QtXml QtTest QtGui QtWidgets QtOpenGL \
        QtOpenGLWidgets QtPrintSupport; do
        if [[ -e "$qt/$module/$header" ]]; then
            echo "$module"
            return
        fi
    done
}

check_file() {
    local file="$1" layer="$2" allowed="$3" qt_rule="$4"
    local number=0 line target first module
    local pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*(["<])([^">]+)[">]'
    while IFS= read -r line || [[ -n "$line" ]]; do
        number=$((number + 1))
        [[ "$line" =~ $pattern ]] || continue
        target="${BASH_REMATCH[2]}"
        if [[ "$target" == *..* ]]; then
            fail "$file:$number" "climbs out of its folder: $target"
            continue
        fi
        if [[ "${BASH_REMATCH[1]}" == '"' ]]; then
            first="${target%%/*}"
            [[ "$first" == "$target" ]] && continue
            case "$first" in
            protocol | core | session | ui | app)
                local path ok=0
                for path in $allowed; do
                    [[ "$target" == "$path"/* ]] && ok=1
                done
                ((ok)) || fail "$file:$number" "$layer may not include $target"
                ;;
            esac
            continue
        fi
        [[ "$qt_rule" == any ]] && continue
        [[ "$target" == Q* ]] || continue
        module="$(qt_module "$target")"
        [[ -n "$module" ]] || continue
        if [[ "$qt_rule" == none ]]; then
            fail "$file:$number" "$layer is plain C++, yet includes $target ($module)"
        elif [[ "$module" == QtGui || "$module" == QtWidgets || "$module" == QtOpenGL* || "$module" == QtPrintSupport ]]; then
            fail "$file:$number" "$layer may not include $target ($module)"
        fi
    done <"$file"
}

check_layer() {
    local folder="$1" layer="$2" allowed="$3" qt_rule="$4" file
    [[ -d "$src/$folder" ]] || return 0
    while IFS= read -r -d '' file; do
        case "$file" in
        "$src"/app/cli/*) [[ "$layer" == app ]] && continue ;;
        esac
        check_file "$file" "$layer" "$allowed" "$qt_rule"
    done < <(find "$src/$folder" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
}

check_layer protocol protocol "protocol" none
check_layer core core "protocol core" nographics
check_layer session session "protocol core session" nographics
check_layer ui ui "protocol core session ui" any
check_layer app/cli app/cli "protocol core session app/cli" nographics
check_layer app app "protocol core session ui app" any

if ((failures > 0)); then
    echo "$failures include(s) break the layers"
    exit 1
fi
echo "The layers hold"
