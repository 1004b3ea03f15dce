# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
# Sourced by scripts/release and scripts/check-downloads, run from the
# repository's root: what a folder of downloads gets beside them, from the
# Windows and web builds' link records in build-windows/ and build-web/, and
# its checks.
#
#   release_version               project()'s version in CMakeLists.txt
#   release_notes FOLDER VERSION  cubeswarm-VERSION-release-notes.txt, debian/changelog's
#                                 last entry
#   release_describe FOLDER VERSION
#                                 the bill of materials, cubeswarm-VERSION.cdx.json
#                                 (scripts/bill-of-materials.mjs), then SHA256SUMS
#   release_check FOLDER VERSION  the npm packages the checks need, as package-lock.json
#                                 pins them, into build-release/node/, then the checks
#                                 (tests/release/downloads_test.mjs)

release_windows_map=build-windows/cubeswarm.map
release_web_trace=build-web/cubeswarm-link-trace.txt

release_version() {
    sed -n 's/^project(cubeswarm VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt
}

release_notes() {
    local folder=$1 version=$2
    {
        echo "cubeswarm $version, $(dpkg-parsechangelog -S Date)"
        echo
        dpkg-parsechangelog -S Changes | sed '1,/^\.$/d; s/^\.$//'
    } >"$folder/cubeswarm-$version-release-notes.txt"
}

release_describe() {
    local folder=$1 version=$2
    node scripts/bill-of-materials.mjs "$folder" "$version" "$(dpkg-parsechangelog -S Timestamp)" \
        --windows-map "$release_windows_map" \
        --freeglut-dsc "$(ls build-windows/freeglut/source/freeglut_*.dsc)" \
        --web-trace "$release_web_trace"
    # The sums go in last, written beside the folder until they are whole.
    # shellcheck disable=SC2012 # the names are the release's own
    (cd "$folder" && ls | LC_ALL=C sort | xargs sha256sum --) >"$folder.SHA256SUMS"
    mv "$folder.SHA256SUMS" "$folder/SHA256SUMS"
}

release_check() {
    local folder=$1 version=$2
    mkdir -p build-release/node
    cp package.json package-lock.json build-release/node/
    (cd build-release/node && npm ci --ignore-scripts --omit=optional --no-audit --no-fund)
    CUBESWARM_NODE_MODULES=$PWD/build-release/node/node_modules node tests/release/downloads_test.mjs \
        "$folder" "$version" --windows-map "$release_windows_map" --web-trace "$release_web_trace"
}
