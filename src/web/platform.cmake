# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
# A web page, cross-built with emscripten. GLUT and OpenGL are the subsets the
# program calls, over the page's canvas and WebGL: emscripten's own GLUT and
# legacy GL emulation light positional lights as directional ones, run the
# idle callback on a timer of its own and lack the cube.
add_library(web_glut STATIC ${CMAKE_CURRENT_LIST_DIR}/glut.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/fixed_function.cpp)
target_include_directories(web_glut PUBLIC ${CMAKE_CURRENT_LIST_DIR}/include)
# The page's script passes the browser's events and frames in, a key by its
# name through ccall; the program's exit reaches it (Module.onExit) only
# where the runtime can end.
target_link_options(web_glut INTERFACE "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/page.js"
                    -sEXIT_RUNTIME=1 -sEXPORTED_RUNTIME_METHODS=ccall)
set_property(TARGET web_glut APPEND PROPERTY INTERFACE_LINK_DEPENDS
             ${CMAKE_CURRENT_LIST_DIR}/page.js)
add_library(GLUT::GLUT ALIAS web_glut)
add_library(OpenGL::GL ALIAS web_glut)
add_library(OpenGL::GLU ALIAS web_glut)

target_sources(swarm_app PRIVATE ${CMAKE_CURRENT_LIST_DIR}/window_system.cpp
                                 ${PROJECT_SOURCE_DIR}/src/posix/report_failure.cpp)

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

# The page's shell, with the project's icon inside it as a data URL, so that
# a browser asks the server for no /favicon.ico: the SVG without its comments
# and line breaks, '%' and '#' escaped.
set(icon ${PROJECT_SOURCE_DIR}/data/cubeswarm.svg)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${icon})
file(READ ${icon} CUBESWARM_ICON)
string(REGEX REPLACE "<!--([^-]|-[^-])*-->|<[?][^>]*>" "" CUBESWARM_ICON "${CUBESWARM_ICON}")
string(REGEX REPLACE "[ \n]+" " " CUBESWARM_ICON "${CUBESWARM_ICON}")
string(REGEX REPLACE "> <" "><" CUBESWARM_ICON "${CUBESWARM_ICON}")
string(STRIP "${CUBESWARM_ICON}" CUBESWARM_ICON)
string(REPLACE "%" "%25" CUBESWARM_ICON "${CUBESWARM_ICON}")
string(REPLACE "#" "%23" CUBESWARM_ICON "${CUBESWARM_ICON}")
# The shell's own comments, for its readers, are left out of the page too.
set(shell ${PROJECT_BINARY_DIR}/index.html)
file(READ ${CMAKE_CURRENT_LIST_DIR}/index.html shellText)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/index.html)
string(REGEX REPLACE "<!--([^-]|-[^-])*-->\n" "" shellText "${shellText}")
file(CONFIGURE OUTPUT ${shell} CONTENT "${shellText}" @ONLY)
set_target_properties(cubeswarm PROPERTIES OUTPUT_NAME index SUFFIX .html
                      RUNTIME_OUTPUT_DIRECTORY ${CUBESWARM_WEB_FOLDER} LINK_DEPENDS ${shell})
# The linker lists every object and library member it takes (--trace), into
# cubeswarm-link-trace.txt, from which the release's bill of materials names
# what is built into the page.
set(CUBESWARM_WEB_LINK_TRACE ${PROJECT_BINARY_DIR}/cubeswarm-link-trace.txt)
target_link_options(cubeswarm PRIVATE -Wl,--trace)
set_target_properties(cubeswarm PROPERTIES RULE_LAUNCH_LINK
                      "${CMAKE_CURRENT_LIST_DIR}/link-output-to ${CUBESWARM_WEB_LINK_TRACE}")
# For browsers alone. The page is not minified: emscripten 3.1.6 calls its
# HTML minifier wrongly and fails. emmalloc, a quarter of dlmalloc's size, is
# enough for a program that allocates as little as this one. The WebAssembly
# is compiled at once, as the page's script runs: compiled asynchronously,
# emscripten 3.1.6 would first fetch it from its own data URL, which delays
# the first frame.
target_link_options(cubeswarm PRIVATE "SHELL:--shell-file ${shell}" -sSINGLE_FILE=1
                    -sENVIRONMENT=web -sMINIFY_HTML=0 -sMALLOC=emmalloc -sWASM_ASYNC_COMPILATION=0)

# Debian's copyright file of emscripten: its runtime's licences, and those of
# the C and C++ libraries it links in (musl, libc++, libc++abi, compiler-rt).
set(emscriptenCopyright /usr/share/doc/emscripten/copyright)
if(NOT EXISTS ${emscriptenCopyright})
  message(FATAL_ERROR "The web build's notices need ${emscriptenCopyright}: "
                      "run scripts/install-deps web")
endif()

# Every entry of the zip has the time of the changelog's last entry, as the
# Debian package's files have; the folder's files keep their own.
include(cmake/Changelog.cmake)
changelog_field(zipTime Timestamp)

add_custom_command(OUTPUT ${CUBESWARM_WEB_ZIP}
  COMMAND ${CMAKE_COMMAND} -DFOLDER=${CUBESWARM_WEB_FOLDER} -DSTAGE=${PROJECT_BINARY_DIR}/web_zip
          -DZIP_FILE=${CUBESWARM_WEB_ZIP}
          -DZIP=${ZIP} -DTIME=${zipTime} -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE
          -DEMSCRIPTEN_COPYRIGHT=${emscriptenCopyright}
          -DCMAKE_MODULE_PATH=${PROJECT_SOURCE_DIR}/cmake -P ${CMAKE_CURRENT_LIST_DIR}/web_zip.cmake
  DEPENDS cubeswarm ${PROJECT_SOURCE_DIR}/LICENSE ${emscriptenCopyright}
          ${CMAKE_CURRENT_LIST_DIR}/web_zip.cmake ${PROJECT_SOURCE_DIR}/cmake/FixedZip.cmake
  COMMENT "Making ${CUBESWARM_WEB_NAME}.zip"
  VERBATIM)
add_custom_target(web_zip ALL DEPENDS ${CUBESWARM_WEB_ZIP})
