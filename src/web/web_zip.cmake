# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
# Completes the web release's folder, which holds the page the link made,
# with the project's licence and the notices, and zips a copy of it in STAGE:
# each entry with a fixed mode and time, added in name order without the zip
# tool's own fields of owner and time (-X), so that the zip is the same bytes
# whoever makes it, wherever and whenever. The folder's own files keep their
# times, so that a rebuilt page is newer than the one it replaced, for a web
# server's Last-Modified and for the build, which would otherwise link again.
# usage: cmake -DFOLDER=... -DSTAGE=... -DZIP_FILE=... -DZIP=...
#              -DTIME=<seconds since 1970> -DLICENSE=... -DEMSCRIPTEN_COPYRIGHT=...
#              -P web_zip.cmake
#              with -DCMAKE_MODULE_PATH=<cmake/>, for FixedZip.cmake
cmake_minimum_required(VERSION 3.25)
include(FixedZip)
file(REMOVE ${ZIP_FILE})
file(MAKE_DIRECTORY ${FOLDER}/notices)
file(COPY_FILE ${LICENSE} ${FOLDER}/LICENSE.txt ONLY_IF_DIFFERENT)
file(COPY_FILE ${EMSCRIPTEN_COPYRIGHT} ${FOLDER}/notices/emscripten.txt ONLY_IF_DIFFERENT)

cmake_path(GET FOLDER FILENAME name)
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE}/${name}/notices)
set(entries LICENSE.txt index.html notices/emscripten.txt)
foreach(entry IN LISTS entries)
  file(COPY_FILE ${FOLDER}/${entry} ${STAGE}/${name}/${entry})
endforeach()
list(TRANSFORM entries PREPEND ${name}/)
fixed_zip(${ZIP} ${ZIP_FILE} ${STAGE} ${TIME} ${entries})
