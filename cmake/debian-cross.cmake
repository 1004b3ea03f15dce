# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
# Cross-compiling for another of Debian's architectures on a Debian host, with
# Debian's cross compiler (g++-<GNU type>) and that architecture's libraries
# installed beside the host's (multiarch: libglut-dev:armhf and the like).
#
#   -DCUBESWARM_DEBIAN_ARCH=ARCH   Debian's name of the architecture (armhf, s390x, i386...)
#   -DCUBESWARM_EMULATOR=PROGRAM   what runs the build's programs, such as the tests
#                                  (qemu-arm-static); empty where the host runs them
#
# dpkg-architecture names the compiler's prefix, the folder of the libraries
# and the processor, so that no table of architectures is kept here.
if(NOT CUBESWARM_DEBIAN_ARCH)
  message(FATAL_ERROR "cmake/debian-cross.cmake needs -DCUBESWARM_DEBIAN_ARCH=ARCH")
endif()
# The test projects CMake builds to probe the compiler read this file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CUBESWARM_DEBIAN_ARCH CUBESWARM_EMULATOR)

function(debian_architecture variable result)
  execute_process(COMMAND dpkg-architecture -a ${CUBESWARM_DEBIAN_ARCH} -q ${variable}
                  OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR value STREQUAL "")
    message(FATAL_ERROR "dpkg-architecture knows no ${variable} of ${CUBESWARM_DEBIAN_ARCH}")
  endif()
  set(${result} ${value} PARENT_SCOPE)
endfunction()
debian_architecture(DEB_HOST_GNU_TYPE gnuType)
debian_architecture(DEB_HOST_MULTIARCH multiarch)
debian_architecture(DEB_HOST_GNU_CPU processor)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${processor})
set(CMAKE_C_COMPILER ${gnuType}-gcc)
set(CMAKE_CXX_COMPILER ${gnuType}-g++)
# Libraries are searched in /usr/lib/<multiarch>, never in the host's own folder.
set(CMAKE_LIBRARY_ARCHITECTURE ${multiarch})
# The host's pkg-config would hand FindGLUT the host's libglut; the
# architecture's own (pkgconf:ARCH) names its, and without it CMake searches
# the folders.
set(PKG_CONFIG_EXECUTABLE ${multiarch}-pkg-config)
if(CUBESWARM_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CUBESWARM_EMULATOR})
endif()
