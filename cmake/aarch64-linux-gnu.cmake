# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
# Cross-compiling for 64-bit ARM (arm64) on a Debian host with Debian's cross
# compiler (g++-aarch64-linux-gnu) and the arm64 libraries installed beside the
# host's (multiarch: libglut-dev:arm64 and the like). Programs the build runs,
# such as the tests, run under qemu-user (qemu-user-static).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(triplet aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
# Libraries are searched in /usr/lib/aarch64-linux-gnu, never in the host's
# own folder.
set(CMAKE_LIBRARY_ARCHITECTURE ${triplet})
# The host's pkg-config would hand FindGLUT the host's libglut; the arm64 one
# (pkgconf:arm64) names arm64's, and without it CMake searches the folders.
set(PKG_CONFIG_EXECUTABLE ${triplet}-pkg-config)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)
