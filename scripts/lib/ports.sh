# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
# Sourced by the scripts that check or release cubeswarm on Debian's
# architectures besides the host's amd64: those each release is released for.
#
#   ports_of RELEASE    prints RELEASE's architectures but amd64, one a line
#   ports_released      the architectures but amd64 whose packages a release holds
ports_of() {
    case $1 in
    bookworm) printf '%s\n' arm64 armel armhf i386 ppc64el s390x ;;
    trixie) printf '%s\n' arm64 armel armhf i386 ppc64el riscv64 s390x ;;
    *) echo "no architectures known for $1" >&2; return 1 ;;
    esac
}

# Each built in a Debian 12 root of its own and tried in Debian 12 and 13
# (scripts/package-in-root). Left out, for the reasons the README's "Other
# architectures" gives: armel and ppc64el, not yet tried on Debian 13; armhf,
# s390x and riscv64 (which Debian 12 does not release), whose checks fail for
# faults outside cubeswarm.
# shellcheck disable=SC2034 # for the script that sources this
ports_released=(arm64 i386)
