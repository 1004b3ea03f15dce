# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
# A release zip holds exactly the WANTED entries ("<mode> <name>", in name
# order), each readable by all and the programs executable, all with the time
# of the release (debian/changelog's last entry, to the two seconds a zip's
# time has), none with extra fields of its owner or time; and each entry of
# CRLF, a text for Windows, has Windows' line ends. The zip is read by
# zipinfo, and its texts by unzip.
# usage: cmake -DZIPINFO=... -DUNZIP=... -DZIP_FILE=... -DWANTED=<entry|...> [-DCRLF=<name|...>]
#              -DSCRATCH=<folder> -DDPKG_PARSECHANGELOG=... -DCHANGELOG=... -P release_zip.cmake
cmake_minimum_required(VERSION 3.25)
set(failures "")
string(REPLACE "|" ";" WANTED "${WANTED}")
string(REPLACE "|" ";" CRLF "${CRLF}")

execute_process(COMMAND ${DPKG_PARSECHANGELOG} -l ${CHANGELOG} -S Timestamp
                OUTPUT_VARIABLE released OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
math(EXPR released "${released} - ${released} % 2")
set(ENV{SOURCE_DATE_EPOCH} ${released}) # the time string(TIMESTAMP) writes
string(TIMESTAMP releaseTime "%Y%m%d.%H%M%S" UTC)

# zipinfo -T: mode, version, system, size, type, method, yyyymmdd.hhmmss, name.
execute_process(COMMAND ${ZIPINFO} -T ${ZIP_FILE} OUTPUT_VARIABLE listing
                COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "\n[-d][^\n]*" lines "${listing}")
set(entries)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^\n" "" line "${line}")
  if(NOT line MATCHES
         "^([-drwx]+) +[0-9.]+ +unx +[0-9]+ +[tb]([-lxX]) +[a-zA-Z]+ +([0-9.]+) +(.+)$")
    string(APPEND failures "\n  an entry zipinfo shows as: ${line}")
    continue()
  endif()
  list(APPEND entries "${CMAKE_MATCH_1} ${CMAKE_MATCH_4}")
  if(NOT CMAKE_MATCH_3 STREQUAL releaseTime)
    string(APPEND failures "\n  ${CMAKE_MATCH_4}: time ${CMAKE_MATCH_3}, not ${releaseTime}")
  endif()
  if(NOT CMAKE_MATCH_2 STREQUAL "-")
    string(APPEND failures "\n  ${CMAKE_MATCH_4}: has an extra field or an extended local header")
  endif()
endforeach()
if(NOT entries STREQUAL WANTED)
  list(JOIN entries "\n    " got)
  list(JOIN WANTED "\n    " expected)
  string(APPEND failures "\n  entries:\n    ${got}\n  not:\n    ${expected}")
endif()

# Read as bytes, since CMake drops the CR of each CR LF it reads as text:
# every line feed (0a) comes after a carriage return (0d).
file(MAKE_DIRECTORY ${SCRATCH})
foreach(text IN LISTS CRLF)
  get_filename_component(name ${text} NAME)
  execute_process(COMMAND ${UNZIP} -p ${ZIP_FILE} ${text} OUTPUT_FILE ${SCRATCH}/${name}
                  COMMAND_ERROR_IS_FATAL ANY)
  file(READ ${SCRATCH}/${name} content HEX)
  string(REGEX REPLACE "(..)" " \\1" bytes "${content}")
  if(NOT bytes MATCHES " 0a$" OR bytes MATCHES "^ 0a| ([^0].|0[^d]) 0a")
    string(APPEND failures "\n  ${text} has lines that do not end in CR LF")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "${ZIP_FILE}:${failures}\n${listing}")
endif()
