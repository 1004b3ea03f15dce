# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
# Completes the web release's folder, which holds the page the link made,
# with the project's licence and the notices, and zips it: each entry with a
# fixed mode and time, added in name order without the zip tool's own fields
# of owner and time (-X), so that the zip is the same bytes whoever makes it,
# wherever and whenever.
# usage: cmake -DFOLDER=... -DZIP_FILE=... -DZIP=... -DTIME=<seconds since 1970>
#              -DLICENSE=... -DEMSCRIPTEN_COPYRIGHT=... -P web_zip.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE ${ZIP_FILE})
file(REMOVE_RECURSE ${FOLDER}/notices)
file(MAKE_DIRECTORY ${FOLDER}/notices)
file(COPY_FILE ${LICENSE} ${FOLDER}/LICENSE.txt)
file(COPY_FILE ${EMSCRIPTEN_COPYRIGHT} ${FOLDER}/notices/emscripten.txt)

cmake_path(GET FOLDER FILENAME name)
cmake_path(GET FOLDER PARENT_PATH parent)
set(entries LICENSE.txt index.html notices/emscripten.txt)
list(SORT entries)
set(paths)
foreach(entry IN LISTS entries)
  file(CHMOD ${FOLDER}/${entry} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  execute_process(COMMAND touch --date=@${TIME} ${FOLDER}/${entry} COMMAND_ERROR_IS_FATAL ANY)
  list(APPEND paths ${name}/${entry})
endforeach()
# zip writes each time as the local time it reads it in.
set(ENV{TZ} UTC0)
execute_process(COMMAND ${ZIP} -X -D -q -9 ${ZIP_FILE} ${paths} WORKING_DIRECTORY ${parent}
                COMMAND_ERROR_IS_FATAL ANY)
