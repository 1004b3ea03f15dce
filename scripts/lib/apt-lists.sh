# shellcheck shell=sh
# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
# Sourced by the scripts that install Debian packages on the host.
#
#   apt_update [COMMAND...]  apt-get update, run through COMMAND (sudo, say) if
#                            given. apt-get update waits for no other apt's lock
#                            (DPkg::Lock::Timeout is dpkg's alone): while another
#                            holds the package lists, it tries again, for up to
#                            ten minutes.
apt_update() {
    apt_waited=0
    until apt_output=$("$@" apt-get update -q 2>&1); do
        case "$apt_output" in
        *"Could not get lock"*) [ "$apt_waited" -lt 600 ] ;;
        *) false ;;
        esac || {
            printf '%s\n' "$apt_output" >&2
            return 1
        }
        sleep 5
        apt_waited=$((apt_waited + 5))
    done
    printf '%s\n' "$apt_output"
}
