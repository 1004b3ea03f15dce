# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
# Sourced by scripts/screenshot and scripts/animation: cubeswarm on a private
# virtual display, with everything started here stopped, and the private
# folder $work removed, however the script ends.
#
#   require_swarm EXECUTABLE TOOL...  stops unless the program is built and every tool is there
#   start_virtual_display             starts Xvfb with one screen of the window's size,
#                                     $window_width x $window_height; exports DISPLAY
#   start_swarm EXECUTABLE [NAME=value...]
#                                     starts the program with those environment entries,
#                                     titled "cubeswarm"; sets $program and its $window
#   stop_swarm                        ends it

require_swarm() {
    local executable=$1 tool
    shift
    [ -x "$executable" ] || { echo "no $executable: build it first (make build)" >&2; exit 1; }
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 ||
            { echo "$tool is missing: run scripts/install-deps" >&2; exit 1; }
    done
}

# The window's size when it opens, as the tests' facts state it.
command -v jq >/dev/null 2>&1 || { echo "jq is missing: run scripts/install-deps" >&2; exit 1; }
facts=$(dirname "${BASH_SOURCE[0]}")/../../harness/facts.json
window_width=$(jq -er .expectedWindowWidth.value "$facts")
window_height=$(jq -er .expectedWindowHeight.value "$facts")

work=$(mktemp -d)
server=""
program=""
cleanup() {
    [ -z "$program" ] || kill "$program" 2>/dev/null || true
    [ -z "$server" ] || kill "$server" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

start_virtual_display() {
    local tries=0
    # Xvfb picks a free display and writes its number once it accepts clients.
    Xvfb -displayfd 3 -screen 0 "${window_width}x${window_height}x24" -nolisten tcp \
        3>"$work/display" >/dev/null 2>&1 &
    server=$!
    until [ -s "$work/display" ]; do
        tries=$((tries + 1))
        [ "$tries" -le 200 ] || { echo "Xvfb did not start" >&2; exit 1; }
        sleep 0.05
    done
    DISPLAY=":$(cat "$work/display")"
    export DISPLAY
}

start_swarm() {
    local executable=$1
    shift
    # The program's name is its window title.
    (
        # shellcheck disable=SC2163 # each argument is NAME=value
        [ "$#" -eq 0 ] || export "$@"
        exec -a cubeswarm "$executable"
    ) &
    program=$!
    # A search that fails or times out finds no window, which is what is reported.
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^cubeswarm$' || true)
    window=${window%%$'\n'*}
    [ -n "$window" ] || { echo "cubeswarm's window did not appear" >&2; exit 1; }
}

stop_swarm() {
    kill "$program"
    wait "$program" 2>/dev/null || true
    program=""
}
