# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
# What makes the program a web page, and its release: cubeswarm-<version>-web/
# holding index.html, the program with its WebAssembly inside so that it also
# runs opened straight from disk (a file:// page may not fetch a .wasm), the
# licence and the notice of emscripten's runtime and libraries, which are
# built into it; and cubeswarm-<version>-web.zip of that folder, the same
# bytes in any folder, on any day (web_zip.cmake).
require_program(ZIP zip FOR "the web build" HINT " web")
require_program(DPKG_PARSECHANGELOG dpkg-parsechangelog FOR "the web build" HINT " web")

set(CUBESWARM_WEB_NAME cubeswarm-${PROJECT_VERSION}-web)
set(CUBESWARM_WEB_FOLDER ${PROJECT_BINARY_DIR}/${CUBESWARM_WEB_NAME})
set(CUBESWARM_WEB_ZIP ${PROJECT_BINARY_DIR}/${CUBESWARM_WEB_NAME}.zip)
set(shell ${PROJECT_BINARY_DIR}/web/index.html)
configure_file(src/web/index.html ${shell} @ONLY)
set_target_properties(cubeswarm PROPERTIES OUTPUT_NAME index SUFFIX .html
                      RUNTIME_OUTPUT_DIRECTORY ${CUBESWARM_WEB_FOLDER} LINK_DEPENDS ${shell})
# The linker lists every object and library member it takes (--trace), into
# cubeswarm-link-trace.txt, from which the release's bill of materials names
# what is built into the page.
set(CUBESWARM_WEB_LINK_TRACE ${PROJECT_BINARY_DIR}/cubeswarm-link-trace.txt)
target_link_options(cubeswarm PRIVATE -Wl,--trace)
set_target_properties(cubeswarm PROPERTIES RULE_LAUNCH_LINK
                      "${PROJECT_SOURCE_DIR}/cmake/link-output-to ${CUBESWARM_WEB_LINK_TRACE}")
# For browsers alone. The page is not minified: emscripten 3.1.6 calls its
# HTML minifier wrongly and fails.
target_link_options(cubeswarm PRIVATE "SHELL:--shell-file ${shell}" -sSINGLE_FILE=1
                    -sENVIRONMENT=web -sMINIFY_HTML=0)

# Debian's copyright file of emscripten: its runtime's licences, and those of
# the C and C++ libraries it links in (musl, libc++, libc++abi, compiler-rt).
set(emscriptenCopyright /usr/share/doc/emscripten/copyright)
if(NOT EXISTS ${emscriptenCopyright})
  message(FATAL_ERROR "The web build's notices need ${emscriptenCopyright}: "
                      "run scripts/install-deps web")
endif()

# Every entry has the time of the changelog's last entry, as the Debian
# package's files have.
include(cmake/Changelog.cmake)
changelog_field(zipTime Timestamp)

add_custom_command(OUTPUT ${CUBESWARM_WEB_ZIP}
  COMMAND ${CMAKE_COMMAND} -DFOLDER=${CUBESWARM_WEB_FOLDER} -DZIP_FILE=${CUBESWARM_WEB_ZIP}
          -DZIP=${ZIP} -DTIME=${zipTime} -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE
          -DEMSCRIPTEN_COPYRIGHT=${emscriptenCopyright}
          -P ${PROJECT_SOURCE_DIR}/cmake/web_zip.cmake
  DEPENDS cubeswarm ${PROJECT_SOURCE_DIR}/LICENSE ${emscriptenCopyright}
          ${PROJECT_SOURCE_DIR}/cmake/web_zip.cmake
  COMMENT "Making ${CUBESWARM_WEB_NAME}.zip"
  VERBATIM)
add_custom_target(web_zip ALL DEPENDS ${CUBESWARM_WEB_ZIP})
