# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
# The hardening Debian builds its packages with: position-independent
# executables, a stack protector, fortified C library calls (which need the
# optimiser) and read-only relocations bound at start; and no absolute paths
# of this checkout in the objects, so that a build in any folder gives the
# same binary. Each is added only where neither the builder's flags nor the
# compiler's own defaults already choose one of its kind: a distribution's
# -D_FORTIFY_SOURCE=3, or its -fno-stack-protector, stays the only one on the
# command line, and nothing it gives comes twice.
#
# WebAssembly (emscripten) has none of the attacks these guard against: its
# call stack and code are out of the program's memory and there is no ELF to
# load; only the prefix maps apply there.
include(CheckPIESupported)

if(NOT EMSCRIPTEN)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  check_pie_supported()
endif()

string(TOUPPER "${CMAKE_BUILD_TYPE}" buildType)
set(builderCompileFlags "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${buildType}}")
set(builderLinkFlags "${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_${buildType}}")

# compiles_plainly(<variable> <preprocessor test>) sets <variable> to whether
# a file that stops at `#if <preprocessor test>` fails to compile, that is,
# whether the test is false for the compiler with the build's own flags.
function(compiles_plainly variable test)
  set(CMAKE_TRY_COMPILE_CONFIGURATION ${CMAKE_BUILD_TYPE})
  try_compile(${variable} SOURCE_FROM_CONTENT check.cpp
              "#if ${test}\n#error\n#endif\nint main() { return 0; }\n" NO_CACHE)
  set(${variable} ${${variable}} PARENT_SCOPE)
endfunction()

set(hardening)
if(NOT EMSCRIPTEN AND NOT builderCompileFlags MATCHES "-f(no-)?stack-protector")
  compiles_plainly(unprotected
                   "defined(__SSP__) || defined(__SSP_STRONG__) || defined(__SSP_ALL__) || defined(__SSP_EXPLICIT__)")
  if(unprotected)
    list(APPEND hardening -fstack-protector-strong)
  endif()
endif()
if(NOT EMSCRIPTEN AND NOT builderCompileFlags MATCHES "_FORTIFY_SOURCE")
  compiles_plainly(unfortified "defined(_FORTIFY_SOURCE) || !defined(__OPTIMIZE__)")
  if(unfortified)
    list(APPEND hardening -D_FORTIFY_SOURCE=2)
  endif()
endif()
foreach(folder ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  string(FIND "${builderCompileFlags}" "-ffile-prefix-map=${folder}=" at)
  if(at EQUAL -1)
    list(APPEND hardening -ffile-prefix-map=${folder}=.)
  endif()
endforeach()
add_compile_options(${hardening})
# mingw-w64 has the stack protector's guard and the fortified calls in GCC's
# libssp, linked in like the other runtimes.
if(WIN32 AND hardening MATCHES "stack-protector|_FORTIFY_SOURCE")
  link_libraries(ssp)
endif()

set(linkHardening)
if(WIN32)
  # Windows' own: data never executed (DEP) and the image loaded anywhere in
  # the 64-bit address space (high-entropy ASLR); no link time in the header.
  list(APPEND linkHardening LINKER:--nxcompat LINKER:--dynamicbase LINKER:--high-entropy-va
       LINKER:--no-insert-timestamp)
elseif(NOT EMSCRIPTEN)
  if(NOT builderLinkFlags MATCHES "-z[, ]*(no)?relro")
    list(APPEND linkHardening LINKER:-z,relro)
  endif()
  if(NOT builderLinkFlags MATCHES "-z[, ]*(now|lazy)")
    list(APPEND linkHardening LINKER:-z,now)
  endif()
endif()
add_link_options(${linkHardening})
list(JOIN hardening " " compileText)
list(JOIN linkHardening " " linkText)
message(STATUS "Hardening the build adds: ${compileText}; to linking: ${linkText}")
