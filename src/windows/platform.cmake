# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
# 64-bit Windows, cross-built with mingw-w64 (cmake/mingw-w64-x86_64.cmake): GLUT is
# freeglut cross-built as a static library (scripts/build-windows), so that
# the program needs no DLL but Windows' own.
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
find_package(FreeGLUT 3.4 REQUIRED CONFIG)
# Built hardened, it calls the checks of GCC's libssp, which its CMake
# package does not name: they must come after it on the link line.
set_property(TARGET FreeGLUT::freeglut_static APPEND PROPERTY INTERFACE_LINK_LIBRARIES ssp)
add_library(GLUT::GLUT ALIAS FreeGLUT::freeglut_static)

target_sources(swarm_app PRIVATE ${CMAKE_CURRENT_LIST_DIR}/window_system.cpp)
# A window and no console beside it; and no DLL but Windows' own, the C++
# and GCC runtimes and winpthreads being linked in.
set_target_properties(cubeswarm PROPERTIES WIN32_EXECUTABLE ON)
target_link_options(cubeswarm PRIVATE -static)

# What makes the program a Windows program, and its release: the icon, the
# manifest and the version information in the .exe, made from
# data/cubeswarm.svg and project(); and cubeswarm-<version>-windows-x86_64.zip, the stripped program
# with a read-me for Windows users, its licence and the notices of everything
# linked into it, gathered from Debian's packages and freeglut's source. The
# zip is the same bytes in any folder, on any day (windows_zip.cmake).
enable_language(RC)

require_program(RSVG_CONVERT rsvg-convert FOR "the Windows build" HINT " windows")
require_program(ICOTOOL icotool FOR "the Windows build" HINT " windows")
require_program(ZIP zip FOR "the Windows build" HINT " windows")
require_program(DPKG_PARSECHANGELOG dpkg-parsechangelog FOR "the Windows build" HINT " windows")

# Windows picks from the icon the size nearest each place it shows it: 16 to
# 48 pixels in lists and the task bar, 256 in large views, stored as PNG as
# Windows has read it since Vista.
set(iconSizes 16 24 32 48 64 128 256)
set(icon ${PROJECT_BINARY_DIR}/data/cubeswarm.ico)
set(iconPictures)
set(iconArguments)
foreach(size IN LISTS iconSizes)
  set(picture ${PROJECT_BINARY_DIR}/data/cubeswarm-${size}.png)
  add_custom_command(OUTPUT ${picture}
    COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${picture}
            ${PROJECT_SOURCE_DIR}/data/cubeswarm.svg
    DEPENDS ${PROJECT_SOURCE_DIR}/data/cubeswarm.svg
    VERBATIM)
  list(APPEND iconPictures ${picture})
  if(size EQUAL 256)
    list(APPEND iconArguments --raw=${picture})
  else()
    list(APPEND iconArguments ${picture})
  endif()
endforeach()
add_custom_command(OUTPUT ${icon}
  COMMAND ${ICOTOOL} --create --output=${icon} ${iconArguments}
  DEPENDS ${iconPictures}
  COMMENT "Making the program's icon from data/cubeswarm.svg"
  VERBATIM)

# The manifest (cubeswarm.manifest.in), and the version information
# Explorer shows in the program's properties: the copyright is the licence's
# own line.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE CUBESWARM_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
set(CUBESWARM_ICON ${icon})
set(CUBESWARM_MANIFEST ${PROJECT_BINARY_DIR}/data/cubeswarm.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/cubeswarm.manifest.in ${CUBESWARM_MANIFEST} @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/cubeswarm.rc.in data/cubeswarm.rc @ONLY)
target_sources(cubeswarm PRIVATE ${PROJECT_BINARY_DIR}/data/cubeswarm.rc ${icon})
# windres reads the icon and the manifest, which CMake's scan of the .rc's
# includes does not see.
set_source_files_properties(${PROJECT_BINARY_DIR}/data/cubeswarm.rc PROPERTIES OBJECT_DEPENDS
                            "${icon};${CUBESWARM_MANIFEST}")

# Plain text with Windows' line ends, which every Notepad shows as lines.
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows-readme.txt.in data/README.txt @ONLY
               NEWLINE_STYLE CRLF)

# The notices: freeglut's licence, which scripts/build-windows installs beside
# its library; the Debian copyright file of mingw-w64, whose runtime and
# winpthreads (of the posix thread model) are linked in; and a note on GCC's
# runtime libraries, libstdc++, libgcc and libssp, with the exception text
# from the copyright file of Debian's package of them.
cmake_path(ABSOLUTE_PATH FreeGLUT_DIR NORMALIZE OUTPUT_VARIABLE freeglutConfig)
cmake_path(APPEND freeglutConfig ../../../share/doc/freeglut/COPYING OUTPUT_VARIABLE
           freeglutCopying)
cmake_path(NORMAL_PATH freeglutCopying)
set(mingwCopyright /usr/share/doc/mingw-w64-x86-64-dev/copyright)
set(gccCopyright /usr/share/doc/g++-mingw-w64-x86-64-posix/copyright)
foreach(notice ${freeglutCopying} ${mingwCopyright} ${gccCopyright})
  if(NOT EXISTS ${notice})
    message(FATAL_ERROR "The Windows build's notices need ${notice}: run scripts/build-windows")
  endif()
endforeach()

# Every entry has the time of the changelog's last entry, as the Debian
# package's files have.
include(cmake/Changelog.cmake)
changelog_field(zipTime Timestamp)

set(CUBESWARM_WINDOWS_ZIP ${PROJECT_BINARY_DIR}/cubeswarm-${PROJECT_VERSION}-windows-x86_64.zip)
set(CUBESWARM_WINDOWS_STAGE ${PROJECT_BINARY_DIR}/windows-zip)
add_custom_command(OUTPUT ${CUBESWARM_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -DSTAGE=${CUBESWARM_WINDOWS_STAGE} -DZIP_FILE=${CUBESWARM_WINDOWS_ZIP}
          -DZIP=${ZIP} -DSTRIP=${CMAKE_STRIP} -DTIME=${zipTime}
          -DPROGRAM=$<TARGET_FILE:cubeswarm> -DREADME=${PROJECT_BINARY_DIR}/data/README.txt
          -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE -DFREEGLUT_COPYING=${freeglutCopying}
          -DMINGW_COPYRIGHT=${mingwCopyright} -DGCC_COPYRIGHT=${gccCopyright}
          -DGCC_NOTE=${CMAKE_CURRENT_LIST_DIR}/windows-gcc-runtime.txt
          -DCMAKE_MODULE_PATH=${PROJECT_SOURCE_DIR}/cmake -P ${CMAKE_CURRENT_LIST_DIR}/windows_zip.cmake
  DEPENDS cubeswarm ${PROJECT_BINARY_DIR}/data/README.txt ${PROJECT_SOURCE_DIR}/LICENSE
          ${freeglutCopying} ${mingwCopyright} ${gccCopyright}
          ${CMAKE_CURRENT_LIST_DIR}/windows-gcc-runtime.txt
          ${CMAKE_CURRENT_LIST_DIR}/windows_zip.cmake ${PROJECT_SOURCE_DIR}/cmake/FixedZip.cmake
  COMMENT "Making cubeswarm-${PROJECT_VERSION}-windows-x86_64.zip"
  VERBATIM)
add_custom_target(windows_zip ALL DEPENDS ${CUBESWARM_WINDOWS_ZIP})
