# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
# Sourced by the scripts that check or release cubeswarm on Debian's
# architectures besides the host's amd64: those each release is released for.
#
#   ports_of RELEASE    prints RELEASE's architectures but amd64, one a line
ports_of() {
    case $1 in
    bookworm) printf '%s\n' arm64 armel armhf i386 ppc64el s390x ;;
    trixie) printf '%s\n' arm64 armel armhf i386 ppc64el riscv64 s390x ;;
    *) echo "no architectures known for $1" >&2; return 1 ;;
    esac
}
