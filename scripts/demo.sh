#!/usr/bin/env bash
# Runs the sandbox server and the client against it.
#   scripts/demo.sh          on the desktop: the login dialog opens, OK logs in
#   scripts/demo.sh --shots  without a display: a scripted run that saves pictures
# The staff password is made up by the sandbox on its first start and kept in an
# owner-only file in the temporary data folder; it never goes on a command line.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="${ADMORA_BUILD_DIR:-$root/build/release}"
sandbox="$build/server/quarv-sandbox"
client="$build/src/app/admora"
shots_dir="$root/build/demo-shots"
home_dir="$root/build/demo-home"
server_name="Quarv Sandbox"

shots=false
if [[ "${1:-}" == "--shots" ]]; then
    shots=true
fi

if ! $shots && [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    cat <<'TEXT'
make demo: there is no display here ($DISPLAY and $WAYLAND_DISPLAY are empty),
so the client's windows cannot be shown.

Run `make demo-shots` instead: the same run on Qt's offscreen platform, logging in
by itself, which saves pictures of the login dialog, the server list, the main
window and every tool window it opens through the main window's buttons (player
list, toall, a bot's private message and its history, server flags, file browser,
accounts query and list, NPCs, classes, weapons, options, a download under way)
into build/demo-shots/.
TEXT
    exit 0
fi

for program in "$sandbox" "$client"; do
    if [[ ! -x "$program" ]]; then
        echo "demo: $program is missing; run make build first" >&2
        exit 1
    fi
done

umask 077
work=$(mktemp -d "${TMPDIR:-/tmp}/admora-demo.XXXXXX")
sandbox_pid=""
cleanup() {
    if [[ -n "$sandbox_pid" ]] && kill -0 "$sandbox_pid" 2>/dev/null; then
        kill "$sandbox_pid" 2>/dev/null || true
        wait "$sandbox_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# The sandbox's own messages go to a file: its first start prints the password it
# made up there, and the terminal is no place for it.
# Two game servers: "Quarv Sandbox" and "Quarv Classic", each a world of its own.
"$sandbox" --data "$work/data" --list-port 0 --game-port 0 --npc-port 0 --bots 8 --worlds 2 \
    >"$work/sandbox.out" 2>"$work/sandbox.log" &
sandbox_pid=$!

list_port=""
for _ in $(seq 1 150); do
    if line=$(grep -m1 '^listening ' "$work/sandbox.out" 2>/dev/null); then
        list_port=$(sed -n 's/.*list=\([0-9][0-9]*\).*/\1/p' <<<"$line")
        break
    fi
    if ! kill -0 "$sandbox_pid" 2>/dev/null; then
        break
    fi
    sleep 0.1
done
# The sandbox's file holds the account on its first line and the password on its
# second; the client reads a password file's first line.
password_file="$work/password"
sed -n 2p "$work/data/staff-password.txt" >"$password_file" 2>/dev/null || true
if [[ -z "$list_port" || ! -s "$password_file" ]]; then
    echo "demo: the sandbox server did not come up; its messages:" >&2
    grep -v -i 'password' "$work/sandbox.log" >&2 || true
    exit 1
fi
echo "demo: sandbox listening ($line)"

mkdir -p "$home_dir"
client_args=(--home "$home_dir" --list-server "127.0.0.1:$list_port" --account super
             --password-file "$password_file")

if $shots; then
    rm -rf "$shots_dir"
    mkdir -p "$shots_dir"
    echo "demo: scripted run on the offscreen platform, pictures into $shots_dir"
    status=0
    QT_QPA_PLATFORM=offscreen ADMORA_SHOTS_DIR="$shots_dir" \
        "$client" "${client_args[@]}" --connect "$server_name" || status=$?
    if [[ $status -ne 0 ]]; then
        echo "demo: the scripted run failed (exit $status)" >&2
        exit "$status"
    fi
    # The start of the run again under a dark desktop palette, and in German.
    for variant in dark de; do
        language=()
        if [[ $variant == de ]]; then
            language=(LANGUAGE=de LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8)
        fi
        env "${language[@]}" QT_QPA_PLATFORM=offscreen ADMORA_SHOTS_DIR="$shots_dir" ADMORA_SHOTS_VARIANT="$variant" \
            "$client" "${client_args[@]}" --connect "$server_name" || status=$?
        if [[ $status -ne 0 ]]; then
            echo "demo: the scripted run ($variant) failed (exit $status)" >&2
            exit "$status"
        fi
    done
    ls -1v "$shots_dir"
else
    echo "demo: starting the client; log in with OK, pick a server, Connect; F8 and Connect"
    echo "demo: again open \"Quarv Classic\" beside it, in a tab of its own"
    echo "demo: kill -USR1 $sandbox_pid drops the client's connections, to try its reconnect;"
    echo "demo: echo 'drop 2' > $work/data/control drops those of Quarv Classic alone,"
    echo "demo: echo 'kick 2' > $work/data/control kicks the client from Quarv Classic"
    "$client" "${client_args[@]}" || true
fi
echo "demo: stopping the sandbox"
