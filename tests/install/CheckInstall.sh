#!/bin/bash
# Installs a build into a throwaway root, as the package lays it out, and checks what a
# desktop and a Debian system look for: the paths, the validators' verdicts, one id for
# the desktop entry, the metainfo and the icon, and programs that start without a display.
# Usage: CheckInstall.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
id=org.admora.Admora

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
usr=$root/usr

programs=(bin/admora bin/admora-cli bin/quarv-sandbox)
files=(
    share/applications/$id.desktop
    share/metainfo/$id.metainfo.xml
    share/icons/hicolor/scalable/apps/$id.svg
    share/man/man1/admora.1.gz
    share/man/man1/admora-cli.1.gz
    share/man/man1/quarv-sandbox.1.gz
    share/doc/admora/copyright
    share/doc/admora/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do
    files+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done

for program in "${programs[@]}"; do
    [ -f "$usr/$program" ] && [ -x "$usr/$program" ] || fail "$program is not an installed program"
    if readelf -d "$usr/$program" 2>/dev/null | grep -Eq 'RPATH|RUNPATH'; then
        fail "$program carries a run path"
    fi
done
for file in "${files[@]}"; do
    if [ ! -f "$usr/$file" ]; then
        fail "$file is missing"
    elif [ "$(stat -c %a "$usr/$file")" != 644 ]; then
        fail "$file has mode $(stat -c %a "$usr/$file"), not 644"
    fi
done
for size in 16 22 24 32 48 64 128 256; do
    file "$usr/share/icons/hicolor/${size}x${size}/apps/$id.png" | grep -q "PNG image data, $size x $size" ||
        fail "the ${size}x${size} icon is not a $size px PNG"
done
for packed in "$usr"/share/man/man1/*.gz "$usr/share/doc/admora/changelog.gz"; do
    gzip -t "$packed" 2>/dev/null || fail "$packed is not gzip"
done
zcat "$usr/share/doc/admora/changelog.gz" | head -1 | grep -q "^admora ($version) " ||
    fail "the changelog does not open with version $version"

desktop=$usr/share/applications/$id.desktop
metainfo=$usr/share/metainfo/$id.metainfo.xml
verdict=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate failed"
[ -z "$verdict" ] || fail "desktop-file-validate: $verdict"
verdict=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1) || fail "appstreamcli: $verdict"
if grep -Eq '^[EWI]: ' <<<"$verdict"; then
    fail "appstreamcli: $verdict"
fi

grep -qx "Icon=$id" "$desktop" || fail "the desktop entry does not name the icon $id"
grep -qx "Exec=admora" "$desktop" || fail "the desktop entry does not start admora"
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $id.desktop"
grep -q "<release version=\"$version\" date=\"[0-9-]*\"" "$metainfo" ||
    fail "the metainfo has no release $version"

# Where the menu entry's command runs there may be no display at all.
headless=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
said=$("${headless[@]}" "$usr/bin/admora" --version 2>&1) || fail "admora --version failed: $said"
[ "$said" = "admora $version" ] || fail "admora --version said: $said"
"${headless[@]}" "$usr/bin/admora" --help >/dev/null 2>&1 || fail "admora --help failed"
"$usr/bin/quarv-sandbox" --help >/dev/null 2>&1 || fail "quarv-sandbox --help failed"
said=$("${headless[@]}" "$usr/bin/admora-cli" --version 2>&1) || fail "admora-cli --version failed: $said"
[ "$said" = "admora-cli $version" ] || fail "admora-cli --version said: $said"
# The command-line client needs no display: it must not even load the window libraries.
if readelf -d "$usr/bin/admora-cli" | grep -Eq 'NEEDED.*libQt6(Widgets|Gui)'; then
    fail "admora-cli links Qt Widgets or Qt Gui"
fi

[ "$failures" = 0 ] || exit 1
echo "installed layout checked"
