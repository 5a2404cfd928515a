#!/usr/bin/env bash
# Each folder under src/ includes only from itself and the layers below it, and nothing
# below the windows includes Qt Widgets or Qt Gui. The include paths alone do not refuse
# this, since every library exposes all of src/.
set -euo pipefail
src="$1/src"
status=0

# folder, then the folders it must not include from
check() {
    local folder="$1"; shift
    local above
    for above in "$@"; do
        if grep -rnE "^\s*#\s*include\s*[<\"]${above}/" "$src/$folder"; then
            echo "src/$folder includes from src/$above, a layer above it" >&2
            status=1
        fi
    done
}
check protocol core session ui app
check core session ui app
check session ui app

widgets='Qt(Widgets|Gui)|Q(Widget|Application|GuiApplication|Color|Font|FontMetrics|Pixmap|Image|Icon|Painter|Palette|KeySequence|Action|DesktopServices|TextDocument|TextCursor|Brush|Pen|Clipboard|Screen|Window|Validator|IntValidator|RegularExpressionValidator|StandardItemModel|MainWindow|Dialog|MessageBox|Style)'
for folder in protocol core session; do
    if grep -rnE "^\s*#\s*include\s*<(${widgets})(/[^>]*)?>" "$src/$folder"; then
        echo "src/$folder includes Qt Widgets or Qt Gui" >&2
        status=1
    fi
done
exit $status
