# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
# Sourced by scripts/release and scripts/check-downloads, run from the
# repository's root: what a folder of downloads gets beside them, from the
# Windows and web builds' link records in build-windows/ and build-web/, and
# its checks.
#
#   release_version               project()'s version in CMakeLists.txt
#   release_notes FOLDER VERSION  cubeswarm-VERSION-release-notes.txt: debian/changelog's
#                                 last entry, then the README's parts on the downloads,
#                                 how each platform was checked and the known limits
#   release_describe FOLDER VERSION [KEY]
#                                 with KEY (a secret key of gpg's), the .dsc signed and
#                                 the tarball's signature; the bill of materials,
#                                 cubeswarm-VERSION.cdx.json (scripts/bill-of-materials.mjs);
#                                 SHA256SUMS; with KEY, SHA256SUMS.asc
#   release_check FOLDER VERSION  the npm packages the checks need, as package-lock.json
#                                 pins them, into build-release/node/, then the checks
#                                 (tests/release/downloads_test.mjs)

release_windows_map=build-windows/cubeswarm.map
release_web_trace=build-web/cubeswarm-link-trace.txt

release_version() {
    scripts/project-version
}

release_notes() {
    local folder=$1 version=$2
    {
        echo "cubeswarm $version, $(dpkg-parsechangelog -S Date)"
        echo
        echo "What changed"
        echo
        dpkg-parsechangelog -S Changes | sed '1,/^\.$/d; s/^\.$//'
        echo
        release_readme_part '## Downloads' || return 1
        release_readme_part '**Checked under wine only' || return 1
        release_readme_part '**Checked in headless browsers' || return 1
        release_readme_part '## Known limits' || return 1
    } >"$folder/cubeswarm-$version-release-notes.txt"
}

# The README's part that starts with the line that starts with START: a
# section, "## " and its heading, up to the next; or a paragraph.
release_readme_part() {
    local start=$1
    awk -v start="$start" '
        !found && index($0, start) == 1 { found = 1; heading = (start ~ /^## /); print; next }
        found && heading && /^## / { exit }
        found && !heading && /^$/ { exit }
        found { print }
        END { if (!found) { print "release: the README has no part starting " start > "/dev/stderr"; exit 1 } }
    ' README.md
    echo
}

release_describe() {
    local folder=$1 version=$2 key=${3:-}
    # What the sums and the bill cover is signed first: the .dsc in itself,
    # as Debian's tools read it, and the tarball beside it, where uscan
    # looks for its signature.
    if [ -n "$key" ]; then
        local dsc
        for dsc in "$folder"/*.dsc; do
            release_gpg "$key" --clearsign --output "$dsc.signed" "$dsc" && mv "$dsc.signed" "$dsc"
        done
        release_gpg "$key" --armor --detach-sign --output "$folder/cubeswarm-$version.tar.gz.asc" \
            "$folder/cubeswarm-$version.tar.gz"
    fi
    node scripts/bill-of-materials.mjs "$folder" "$version" "$(dpkg-parsechangelog -S Timestamp)" \
        --windows-map "$release_windows_map" \
        --freeglut-dsc "$(ls build-windows/freeglut/source/freeglut_*.dsc)" \
        --web-trace "$release_web_trace"
    # The sums go in last, written beside the folder until they are whole.
    # shellcheck disable=SC2012 # the names are the release's own
    (cd "$folder" && ls | LC_ALL=C sort | xargs sha256sum --) >"$folder.SHA256SUMS"
    mv "$folder.SHA256SUMS" "$folder/SHA256SUMS"
    [ -z "$key" ] || release_gpg "$key" --armor --detach-sign --output "$folder/SHA256SUMS.asc" "$folder/SHA256SUMS"
}

# gpg as the releaser's key signs, asking nothing; never its private part out.
release_gpg() {
    local key=$1
    shift
    gpg --batch --yes --no-tty --local-user "$key" --digest-algo SHA512 "$@"
}

release_check() {
    local folder=$1 version=$2
    mkdir -p build-release/node
    cp package.json package-lock.json build-release/node/
    (cd build-release/node && npm ci --ignore-scripts --omit=optional --no-audit --no-fund)
    CUBESWARM_NODE_MODULES=$PWD/build-release/node/node_modules node tests/release/downloads_test.mjs \
        "$folder" "$version" --windows-map "$release_windows_map" --web-trace "$release_web_trace"
}
