# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
# Completes the web release's folder, which holds the page the link made,
# with the project's licence and the notices, and zips it: each entry with a
# fixed mode and time, added in name order without the zip tool's own fields
# of owner and time (-X), so that the zip is the same bytes whoever makes it,
# wherever and whenever.
# usage: cmake -DFOLDER=... -DZIP_FILE=... -DZIP=... -DTIME=<seconds since 1970>
#              -DLICENSE=... -DEMSCRIPTEN_COPYRIGHT=... -P web_zip.cmake
#              with -DCMAKE_MODULE_PATH=<cmake/>, for FixedZip.cmake
cmake_minimum_required(VERSION 3.25)
include(FixedZip)
file(REMOVE ${ZIP_FILE})
file(REMOVE_RECURSE ${FOLDER}/notices)
file(MAKE_DIRECTORY ${FOLDER}/notices)
file(COPY_FILE ${LICENSE} ${FOLDER}/LICENSE.txt)
file(COPY_FILE ${EMSCRIPTEN_COPYRIGHT} ${FOLDER}/notices/emscripten.txt)

cmake_path(GET FOLDER FILENAME name)
cmake_path(GET FOLDER PARENT_PATH parent)
set(entries LICENSE.txt index.html notices/emscripten.txt)
list(TRANSFORM entries PREPEND ${name}/)
fixed_zip(${ZIP} ${ZIP_FILE} ${parent} ${TIME} ${entries})
