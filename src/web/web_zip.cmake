# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
# Completes the web release's folder, which holds the page the link made,
# with the project's licence and the notices, and zips it, the same bytes
# whoever makes it, wherever and whenever (FixedZip.cmake).
# usage: cmake -DCMAKE_MODULE_PATH=<cmake/> -DFOLDER=... -DZIP_FILE=... -DZIP=...
#              -DTIME=<seconds since 1970> -DLICENSE=... -DEMSCRIPTEN_COPYRIGHT=... -P web_zip.cmake
cmake_minimum_required(VERSION 3.25)
include(FixedZip)
file(REMOVE ${ZIP_FILE})
file(REMOVE_RECURSE ${FOLDER}/notices)
file(MAKE_DIRECTORY ${FOLDER}/notices)
file(COPY_FILE ${LICENSE} ${FOLDER}/LICENSE.txt)
file(COPY_FILE ${EMSCRIPTEN_COPYRIGHT} ${FOLDER}/notices/emscripten.txt)

cmake_path(GET FOLDER FILENAME name)
cmake_path(GET FOLDER PARENT_PATH parent)
fixed_zip(${ZIP} ${ZIP_FILE} ${parent} ${TIME} ${name}/LICENSE.txt ${name}/index.html
          ${name}/notices/emscripten.txt)
