# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
# Makes the Windows release zip from a fresh stage folder: the stripped
# program, the read-me, the project's licence and the notices, each with a
# fixed mode and time, added in name order without the zip tool's own fields
# of owner and time (-X), so that the zip is the same bytes whoever makes it,
# wherever and whenever.
# usage: cmake -DSTAGE=... -DZIP_FILE=... -DZIP=... -DSTRIP=... -DTIME=<seconds since 1970>
#              -DPROGRAM=... -DREADME=... -DLICENSE=... -DFREEGLUT_COPYING=...
#              -DMINGW_COPYRIGHT=... -DGCC_COPYRIGHT=... -DGCC_NOTE=... -P windows_zip.cmake
#              with -DCMAKE_MODULE_PATH=<cmake/>, for FixedZip.cmake
cmake_minimum_required(VERSION 3.25)
include(FixedZip)
file(REMOVE_RECURSE ${STAGE})
file(REMOVE ${ZIP_FILE})
file(MAKE_DIRECTORY ${STAGE}/notices)

# strip writes the time it runs into the program's header, unless
# SOURCE_DATE_EPOCH gives one.
set(ENV{SOURCE_DATE_EPOCH} ${TIME})
execute_process(COMMAND ${STRIP} --strip-all -o ${STAGE}/cubeswarm.exe ${PROGRAM}
                COMMAND_ERROR_IS_FATAL ANY)
file(COPY_FILE ${README} ${STAGE}/README.txt)
file(COPY_FILE ${LICENSE} ${STAGE}/LICENSE.txt)
file(COPY_FILE ${FREEGLUT_COPYING} ${STAGE}/notices/freeglut.txt)
file(COPY_FILE ${MINGW_COPYRIGHT} ${STAGE}/notices/mingw-w64.txt)

# The exception's own text, as the copyright file of GCC's runtime quotes it.
file(READ ${GCC_COPYRIGHT} copyright)
set(exceptionStart "GCC RUNTIME LIBRARY EXCEPTION")
set(exceptionEnd "requirements of the license of GCC.\n")
string(FIND "${copyright}" "${exceptionStart}" start)
string(FIND "${copyright}" "${exceptionEnd}" end)
if(start EQUAL -1 OR end LESS start)
  message(FATAL_ERROR "No GCC Runtime Library Exception in ${GCC_COPYRIGHT}")
endif()
string(LENGTH "${exceptionEnd}" endLength)
math(EXPR length "${end} + ${endLength} - ${start}")
string(SUBSTRING "${copyright}" ${start} ${length} exception)
file(READ ${GCC_NOTE} note)
file(WRITE ${STAGE}/notices/gcc-runtime-library-exception.txt "${note}\n${exception}")

set(entries LICENSE.txt README.txt cubeswarm.exe notices/freeglut.txt
            notices/gcc-runtime-library-exception.txt notices/mingw-w64.txt)
fixed_zip(${ZIP} ${ZIP_FILE} ${STAGE} ${TIME} ${entries})
