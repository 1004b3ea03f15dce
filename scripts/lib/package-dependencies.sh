# shellcheck shell=sh
# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
# package_dependencies DEB prints, for each package DEB depends on (of
# alternatives, the one installed), as installed here: its name, version,
# source package, source version and the licence its copyright file gives
# all its files (Files: *), tab-separated, one a line, sorted; what
# scripts/bill-of-materials.mjs reads. A package of another architecture is
# asked for as NAME:ARCHITECTURE.
# shellcheck disable=SC3043 # dash, the roots' sh, has local
package_dependencies() {
    local deb="$1" architecture qualifier alternatives name fields copyright licence
    architecture=$(dpkg-deb -f "$deb" Architecture)
    qualifier=""
    [ "$architecture" = all ] || [ "$architecture" = "$(dpkg --print-architecture)" ] ||
        qualifier=":$architecture"
    dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed -E 's/\([^)]*\)//g; s/:any//g; s/[[:space:]]//g' |
        while read -r alternatives; do
            for name in $(echo "$alternatives" | tr '|' ' '); do
                fields=$(dpkg-query -W -f '${db:Status-Status}\t${Package}\t${Version}\t${source:Package}\t${source:Version}' \
                    "$name$qualifier" 2>/dev/null | sed -n 's/^installed\t//p')
                [ -n "$fields" ] || continue
                copyright=/usr/share/doc/$name/copyright
                licence=$(awk '/^Files:[[:space:]]*\*[[:space:]]*$/ { all = 1; next }
                               all && /^License:/ { sub(/^License:[[:space:]]*/, ""); print; exit }
                               /^$/ { all = 0 }' "$copyright" 2>/dev/null)
                printf '%s\t%s\n' "$fields" "${licence:-see $copyright}"
                break
            done
        done | sort
}
